#pragma once

#include <QDateTime>

/// Where the program reads the local date and time; tests install their own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    /// The clock in use: the system clock unless a test installed another.
    static const Clock &current();
    /// Installs `clock` (not owned); nullptr goes back to the system clock.
    static void install(const Clock *clock);
};
