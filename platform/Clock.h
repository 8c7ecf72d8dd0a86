#pragma once

#include <QDateTime>

/// Where the program reads the local date and time, and the monotonic time its
/// deadlines are kept on; tests install their own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    /// Milliseconds from an arbitrary start on a clock that moves only
    /// forward, at the pace of real time, whatever is done to the date and
    /// time of day (set by hand, by NTP, or at a change of daylight saving).
    virtual qint64 monotonicMs() const = 0;

    /// The clock in use: the system clock unless a test installed another.
    static const Clock &current();
    /// Installs `clock` (not owned); nullptr goes back to the system clock.
    static void install(const Clock *clock);
};
