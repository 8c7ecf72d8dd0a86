// The end of a session: the close question where the session manager lets
// the program ask, a draft of the edited text where nothing can ask.
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "board/DraftFile.h"
#include "board/MemoText.h"
#include "platform/Composition.h"
#include "platform/SessionEnd.h"

#include <QTextDocument>

#include <cstdio>

void TMainForm::keepDraft()
{
    if (!isEditMode())
        return;
    Composition::settleComposition(MainMemo, CompositionEnd::Commit);
    writeDraft();
}

void TMainForm::keepDraftAtExit()
{
    if (isVisible() && isEditMode())
        writeDraft();
}

void TMainForm::writeDraft()
{
    // An untouched note, or a memo emptied (an empty note cannot be saved),
    // has nothing to keep.
    const QTextDocument *document = MainMemo->document();
    if (!document->isModified() || document->isEmpty())
        return;
    QString error;
    if (const auto written = DraftFile::write(DraftFile::currentFolder(), MemoText(MainMemo), m_draftPath, &error)) {
        m_draftPath = *written;
        return;
    }
    // Nobody is there to be told; the session's log keeps it.
    std::fprintf(stderr, "noteria: 下書きを保存できませんでした: %s: %s\n", qPrintable(DraftFile::directory()),
                 qPrintable(error));
}

void TMainForm::commitSessionData(SessionEndRequest &request)
{
    // Display mode closes as always when the session ends, settings saved.
    if (!isVisible() || !isEditMode() || m_closingFromSystem)
        return;
    if (request.allowsInteraction()) {
        // A signal may have closed the window while the manager made it wait.
        if (m_closingFromSystem) {
            request.release();
            return;
        }
        if (!confirmCloseInEditMode()) {
            request.cancel();
            return;
        }
        request.release();
    } else {
        keepDraft();
    }
    m_textSettledAtSessionEnd = MemoText(MainMemo);
}

bool TMainForm::settledAtSessionEnd() const
{
    // Typing after a cancelled log-out makes a new text, asked about again.
    return m_textSettledAtSessionEnd && *m_textSettledAtSessionEnd == MemoText(MainMemo);
}

void TMainForm::restoreDraft(const QString &text)
{
    EditBtnClick();
    SetMemoText(MainMemo, text);
    // The memo now differs from board.txt: a close asks, a signal keeps it.
    MainMemo->document()->setModified(true);
    MainMemo->moveCursor(QTextCursor::End);
}
