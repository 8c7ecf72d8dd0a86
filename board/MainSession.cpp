// The end of a session: the close question where the session manager lets
// the program ask, a draft of the edited text where nothing can ask.
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "board/DraftFile.h"
#include "board/MemoText.h"
#include "platform/Composition.h"
#include "platform/Prompter.h"
#include "platform/SessionEnd.h"

#include <QTextDocument>

#include <cstdio>

void TMainForm::keepDraft()
{
    if (!isEditMode())
        return;
    Composition::SettleComposition(MainMemo, CompositionEnd::Commit);
    writeDraft();
}

void TMainForm::keepDraftAtExit()
{
    if (isVisible() && isEditMode())
        writeDraft();
}

void TMainForm::writeDraft()
{
    QString error;
    if (m_drafts.keep(MemoText::Text(MainMemo), m_loaded.text, m_seen, &error) != DraftKeeper::Kept::Failed)
        return;
    // Said at the next start too; the session's log keeps it now.
    std::fprintf(stderr, "noteria: 下書きを保存できませんでした: %s: %s\n", qPrintable(DraftFile::Directory()),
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
        // The user let the text go: so goes its draft.
        m_drafts.settle();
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
    m_drafts.adopt(draft);
}

bool TMainForm::confirmOverwriteAfterDraft()
{
    // The note as this start read it against the one the draft was made from.
    QString question;
    switch (m_drafts.noteChangedSinceDraft(m_seen)) {
    case DraftKeeper::Change::None: return true;
    case DraftKeeper::Change::Rewritten:
        question = QStringLiteral(
            "board.txt は、この下書きを書いた後でほかのプログラムに書き換えられています。\n"
            "保存すると、その変更は失われます。");
        break;
    case DraftKeeper::Change::Created:
        question = QStringLiteral(
            "board.txt は、この下書きを書いた後でほかのプログラムに作られています。\n"
            "保存すると、その内容は失われます。");
        break;
    case DraftKeeper::Change::Removed:
        question = QStringLiteral("board.txt は、この下書きを書いた後でほかのプログラムに削除されています。");
        break;
    case DraftKeeper::Change::Unknown:
        question = QStringLiteral(
            "この下書きを書いた後で board.txt が書き換えられたかどうかは分かりません。\n"
            "保存すると、その変更は失われるかもしれません。");
        break;
    }
    // Asked as any save over a changed note asks.
    if (Prompts::MessageBox(question + QStringLiteral("\n上書きしてよろしいですか？"), QStringLiteral("上書き確認"),
                            Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2)
        != Prompts::IDYES)
        return false;
    m_drafts.agreeToReplace(m_seen);
    return true;
}
