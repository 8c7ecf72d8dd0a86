#pragma once

#include "platform/ProgramLauncher.h"

#include <QStringList>

/// Records the programs the board window asks to start instead of starting them.
class RecordingLauncher final : public ProgramLauncher
{
public:
    RecordingLauncher() { ProgramLauncher::install(this); }
    ~RecordingLauncher() override { ProgramLauncher::install(nullptr); }

    bool start(const QString &program) override
    {
        started.append(program);
        return true;
    }

    QStringList started;
};
