#pragma once

#include <QString>

/// Starts other programs; tests install one that records the calls.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    /// Starts `program` with no arguments and no shell; true when it started.
    virtual bool start(const QString &program) = 0;

    static ProgramLauncher &current();
    /// Installs `launcher` (not owned); nullptr goes back to the real one.
    static void install(ProgramLauncher *launcher);
};
