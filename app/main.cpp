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
    if (CommandLine::AnswerCommandLine(argc, argv))
        return 0;

    ApplicationStart::PrepareDisplayConnection();
    QApplication application(argc, argv);
    Prompts::MessageBoxPrompter messageBoxes;
    Prompts::Prompter::install(&messageBoxes);
    ApplicationStart::PrepareApplication();

    Guard::Guarded([] {
        TMainForm form;
        // A log-out, a shutdown or Ctrl+C closes the window as any close does;
        // edited text is kept as a draft.
        const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
        // Where the session manager lets the program ask (XSMP), log-out asks
        // the close question of edit mode.
        SessionEnd::TakePartInSessionEnd(
            &form, [&form](SessionEndRequest &request) { Guard::Guarded([&] { form.commitSessionData(request); }); });
        DraftOffer::KeepDraftWhenTheDisplayGoes();
        if (DraftOffer::ShowBoardWindow(form))
            QApplication::exec();
    });
    return 0;
}
