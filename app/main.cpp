#include "app/CommandLine.h"
#include "board/MainUnit.h"
#include "platform/ApplicationStart.h"
#include "platform/Guard.h"
#include "platform/SystemCloseSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // --help and --version answer without a window, and without a display.
    if (AnswerCommandLine(argc, argv))
        return 0;

    QApplication application(argc, argv);
    PrepareApplication();

    Guarded([] {
        TMainForm form;
        // A log-out, a shutdown or Ctrl+C closes the window as any close does.
        const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
        form.show();
        QApplication::exec();
    });
    return 0;
}
