// The end of a session: the close question where the session manager lets
// the program ask, a draft of the edited text where nothing can ask.
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "board/MemoText.h"
#include "platform/Composition.h"
#include "platform/SessionEnd.h"

#include <QTextDocument>

void TMainForm::keepDraft()
{
    if (!isEditMode())
        return;
    Composition::SettleComposition(MainMemo, CompositionEnd::Commit);
    m_note.keepDraft(MemoText::Text(MainMemo));
}

void TMainForm::keepDraftAtExit()
{
    if (isVisible() && isEditMode())
        m_note.keepDraft(MemoText::Text(MainMemo));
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
        // The user let the text go: so goes its draft.
        m_note.settleDraft();
        request.release();
    } else {
        keepDraft();
    }
    m_textSettledAtSessionEnd = MemoText::Text(MainMemo);
}

bool TMainForm::settledAtSessionEnd() const
{
    // Typing after a cancelled log-out makes a new text, asked about again.
    return m_textSettledAtSessionEnd && *m_textSettledAtSessionEnd == MemoText::Text(MainMemo);
}

void TMainForm::restoreDraft(const DraftFile::Found &draft)
{
    EditBtnClick();
    MemoText::SetText(MainMemo, draft.content.text);
    MainMemo->document()->setModified(true);
    MainMemo->moveCursor(QTextCursor::End);
    m_note.adoptDraft(draft);
}
