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
        return trimmed.size() > kPreviewLength ? trimmed.left(kPreviewLength) + QStringLiteral("…") : trimmed;
    }
    return {};
}

bool AskRestore(const QString &text)
{
    QString question = QStringLiteral("前回、編集中のまま終了したため、保存されていない下書きがあります。\n");
    if (const QString preview = Preview(text); !preview.isEmpty())
        question += QStringLiteral("「%1」\n").arg(preview);
    question += QStringLiteral(
        "\n下書きを復元して編集を続けますか？\n"
        "「いいえ」を選ぶと、下書きは削除されます。");
    return Prompts::MessageBox(question, QStringLiteral("下書きの復元"), Prompts::MB_YESNO | Prompts::MB_ICONQUESTION)
        == Prompts::IDYES;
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

void DraftOffer::ShowBoardWindow(TMainForm &form)
{
    const QString folder = DraftFile::currentFolder();
    const DraftFile::Found found = DraftFile::findFor(folder);
    bool restore = false;
    switch (found.status) {
    case DraftFile::Found::Draft:
        restore = AskRestore(found.content.text);
        if (!restore)
            DraftFile::remove(found.path, folder);
        break;
    case DraftFile::Found::Unreadable:
    case DraftFile::Found::Damaged: ReportUnusable(found); break;
    case DraftFile::Found::None:
    case DraftFile::Found::OtherFolder: break;
    }
    form.show();
    if (restore) {
        form.restoreDraft(found.content.text);
        DraftFile::remove(found.path, folder);
    }
}

void DraftOffer::KeepDraftWhenTheDisplayGoes()
{
    static const bool registered = std::atexit([] {
                                       // After a normal end the window is gone and MainForm is null.
                                       if (MainForm)
                                           MainForm->keepDraftAtExit();
                                   })
        == 0;
    (void)registered;
}
