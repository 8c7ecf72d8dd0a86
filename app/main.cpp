#include "app/CommandLine.h"
#include "board/MainUnit.h"
#include "platform/ApplicationStart.h"
#include "platform/Guard.h"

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
        form.show();
        QApplication::exec();
    });
    return 0;
}
