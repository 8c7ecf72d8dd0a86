#include "platform/ProgramLauncher.h"

#include <QProcess>

namespace {

class ProcessLauncher final : public ProgramLauncher
{
public:
    bool start(const QString &program) override
    {
        // The whole path is the program: blanks, quotes or shell characters in
        // it are never split or interpreted.
        return QProcess::startDetached(program, {});
    }
};

ProgramLauncher *gInstalled = nullptr;

} // namespace

ProgramLauncher &ProgramLauncher::current()
{
    static ProcessLauncher real;
    return gInstalled ? *gInstalled : real;
}

void ProgramLauncher::install(ProgramLauncher *launcher)
{
    gInstalled = launcher;
}
