#include "app/CommandLine.h"
#include "board/DraftOffer.h"
#include "board/MainUnit.h"
#include "platform/ApplicationStart.h"
#include "platform/Guard.h"
#include "platform/MessageBoxPrompter.h"
#include "platform/SessionEnd.h"
#include "platform/SystemCloseSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // --help and --version answer without a window, and without a display.
    if (AnswerCommandLine(argc, argv))
        return 0;

    QApplication application(argc, argv);
    MessageBoxPrompter messageBoxes;
    Prompter::install(&messageBoxes);
    PrepareApplication();

    Guarded([] {
        TMainForm form;
        // A log-out, a shutdown or Ctrl+C closes the window as any close does;
        // edited text is kept as a draft.
        const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
        // Where the session manager lets the program ask (XSMP), log-out asks
        // the close question of edit mode.
        TakePartInSessionEnd(&form, [&form](SessionEndRequest &request) {
            Guarded([&] { form.commitSessionData(request); });
        });
        KeepDraftWhenTheDisplayGoes();
        ShowBoardWindow(form);
        QApplication::exec();
    });
    return 0;
}
