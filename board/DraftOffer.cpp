/*
 * Runs the start-up boxes about drafts before the board window appears, and registers an exit
 * handler that keeps the edited text as a draft when the process ends through exit().
 * ShowBoardWindow first says whether a draft could not be written, then looks up a draft for the
 * note's folder and acts on the answer. It checks whether a close from the system has come before
 * it looks up a draft and again before it shows the window.
 */
#include "board/DraftOffer.h"

#include "board/DraftFile.h"
#include "board/MainUnit.h"
#include "platform/Prompter.h"

#include <QDir>

#include <cstdlib>

namespace {

constexpr qsizetype kPreviewLength = 30;

/// The draft's first line with text, shortened, so the user knows which one it is.
QString Preview(const QString &text)
{
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = line.trimmed().toString();
        if (trimmed.isEmpty())
            continue;
        // The trimmed line cut to 30 characters plus an ellipsis: a 40-character first line shows
        // its first 30 followed by "…".
        return trimmed.size() > kPreviewLength ? trimmed.left(kPreviewLength) + QStringLiteral("…") : trimmed;
    }
    return {};
}

/// IDYES restores, IDNO discards; IDCANCEL (Esc, the close box) keeps the
/// draft for the next start.
int AskRestore(const QString &text)
{
    QString question = QStringLiteral("前回、編集中のまま終了したため、保存されていない下書きがあります。\n");
    if (const QString preview = Preview(text); !preview.isEmpty())
        question += QStringLiteral("「%1」\n").arg(preview);
    question += QStringLiteral(
        "\n下書きを復元して編集を続けますか？\n"
        "「いいえ」を選ぶと、下書きは削除されます。");
    return Prompts::MessageBox(question, QStringLiteral("下書きの復元"),
                               Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_ESCAPECANCELS);
}

void ReportUnwritten(const QString &reason)
{
    QString text = QStringLiteral("前回、編集中のまま終了したとき、下書きを保存できませんでした。\n");
    if (!reason.isEmpty())
        text += reason + QLatin1Char('\n');
    text += QStringLiteral("そのときの編集内容は残っていません。");
    Prompts::MessageBox(text, QStringLiteral("下書きの保存エラー"), Prompts::MB_OK | Prompts::MB_ICONWARNING);
}

void ReportUnusable(const DraftFile::Found &found)
{
    const QString file = QDir::toNativeSeparators(found.path);
    const QString text = found.status == DraftFile::Found::Damaged
        ? QStringLiteral("下書きファイルが壊れているため、復元できません。\n%1").arg(file)
        : QStringLiteral("下書きファイルを読み込めません。\n%1\n%2").arg(file, found.error);
    Prompts::MessageBox(text + QStringLiteral("\n\nこのファイルは削除せずに残してあります。"),
                        QStringLiteral("下書きの読み込みエラー"), Prompts::MB_OK | Prompts::MB_ICONWARNING);
}

} // namespace

bool DraftOffer::ShowBoardWindow(TMainForm &form)
{
    const QString folder = form.note().draftFolder();
    if (const std::optional<QString> reason = DraftFile::Unwritten(folder)) {
        ReportUnwritten(*reason);
        // While the system is closing, the note of the failed write is left for the next start
        // rather than forgotten.
        if (!form.isClosingFromSystem())
            DraftFile::ForgetUnwritten(folder);
    }
    // Once a close from the system has come, no draft is looked up, so none is offered or removed.
    const DraftFile::Found found = form.isClosingFromSystem() ? DraftFile::Found() : DraftFile::FindFor(folder);
    int answer = Prompts::IDCANCEL;
    switch (found.status) {
    case DraftFile::Found::Draft:
        answer = AskRestore(found.content.text);
        // Only an explicit No deletes the draft. Cancel leaves it on the disk, and Yes keeps it
        // until the restored text is settled.
        if (answer == Prompts::IDNO)
            DraftFile::Remove(found.path, folder);
        break;
    case DraftFile::Found::Unreadable:
    case DraftFile::Found::Damaged: ReportUnusable(found); break;
    case DraftFile::Found::None:
    case DraftFile::Found::OtherFolder: break;
    }
    // A signal while a box was open ends the program here, the draft kept.
    if (form.isClosingFromSystem())
        return false;
    form.show();
    if (answer == Prompts::IDYES)
        form.restoreDraft(found);
    return true;
}

void DraftOffer::KeepDraftWhenTheDisplayGoes()
{
    // A static initialized inside the function registers the handler once, however often this is
    // called. The handler acts only while MainForm is still set.
    static const bool registered = std::atexit([] {
                                       // After a normal end the window is gone and MainForm is null.
                                       if (MainForm)
                                           MainForm->keepDraftAtExit();
                                   })
        == 0;
    (void)registered;
}
