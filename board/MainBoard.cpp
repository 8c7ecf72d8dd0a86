// Display and edit modes, and the note file behind them.
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "board/BoardWatcher.h"
#include "board/MemoText.h"
#include "note/BoardFile.h"
#include "note/BoardFileNotice.h"
#include "note/EncodingRecord.h"
#include "platform/ColorText.h"
#include "platform/Composition.h"
#include "platform/NoteriaError.h"
#include "platform/Prompter.h"
#include "settings/SettingDefaults.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

/// The colour a stored colour text names, or `fallback` when it names none.
TColor colorOr(const QString &text, TColor fallback)
{
    TColor color = fallback;
    return ColorText::TryStringToColor(text, color) ? color : fallback;
}

/// Bytes this program wrote, or whose reading the user chose, are read as then.
std::optional<BoardFile::Encoding> RecordedEncoding(const QByteArray &bytes)
{
    return EncodingRecord().find(bytes);
}

/// The first line of a note with anything on it, short enough for a question.
QString FirstLine(const QString &text)
{
    constexpr qsizetype kShown = 30;
    QString line;
    for (const QString &candidate : text.split(u'\n')) {
        line = candidate.trimmed();
        if (!line.isEmpty())
            break;
    }
    return line.size() > kShown ? line.left(kShown) + QStringLiteral("…") : line;
}

/// Which of two readings of the same bytes is the note.
QString CloseCallQuestion(const BoardFile::Content &likelier, const BoardFile::Content &other)
{
    return QStringLiteral(
               "%1 の文字コードを確かには判別できませんでした。\n"
               "メモの内容は、次のどちらですか？\n\n"
               "はい：「%2」（%3）\n"
               "いいえ：「%4」（%5）\n\n"
               "Esc キーで閉じると「%2」として表示し、どちらとも決めません。")
        .arg(BoardFile::FileName(), FirstLine(likelier.text), BoardFile::EncodingName(likelier.encoding),
             FirstLine(other.text), BoardFile::EncodingName(other.encoding));
}

} // namespace

void TMainForm::showMenus(bool shown)
{
    const QList<QAction *> menus{BoardMenu->menuAction(), EditMenu->menuAction(), HelpMenu->menuAction()};
    for (QAction *menu : menus)
        menu->setVisible(shown);
    // A hidden menu would still claim its access key and so shadow the
    // button with the same letter (Alt+E, Alt+H): it leaves the bar entirely.
    const bool inBar = MainMenu1->actions().contains(menus.first());
    if (shown && !inBar)
        MainMenu1->insertActions(TimerMsg, menus);
    else if (!shown && inBar) {
        for (QAction *menu : menus)
            MainMenu1->removeAction(menu);
    }
}

void TMainForm::SetBoardMode(QChar mode)
{
    if (mode == QLatin1Char('M')) {
        showMenus(false);
        if (SystemSet.startsWith(QLatin1Char('F')) || CountdownStopped == QLatin1Char('1')) {
            TimerMsg->setVisible(false);
            // Hidden, it would still claim Alt+T from the time button.
            MainMenu1->removeAction(TimerMsg);
            BevelTop->hide();
        }
        PanelTool->hide();
        PanelBtn->show();
        MainMemo->setColor(colorOr(BackColor, SettingDefaults::Color(&Settings::BackColor)));
        MainMemo->setFontColor(colorOr(FontColor, SettingDefaults::Color(&Settings::FontColor)));
        MainMemo->setReadOnly(true);
        if (m_watcher)
            m_watcher->setLooking(true);
        // Display mode takes neither Tab nor Enter: Enter opens edit mode.
        MainMemo->setTabChangesFocus(true);
        MainMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Esc and Enter act through the memo; a menu bar left in keyboard
        // mode by a menu closed with Esc would otherwise keep them.
        MainMemo->setFocus();
    } else if (mode == QLatin1Char('E')) {
        showMenus(true);
        BevelTop->show();
        PanelTool->show();
        PanelBtn->hide();
        MainMemo->setColor(clWindow);
        MainMemo->setFontColor(clWindowText);
        MainMemo->setReadOnly(false);
        // The file is looked at again when the save or the delete needs it.
        if (m_watcher)
            m_watcher->setLooking(false);
        MainMemo->setTabChangesFocus(false);
    }
}

QChar TMainForm::LoadBoard()
{
    if (!BoardFile::Exists()) {
        MainMemo->clear();
        PanelNoFile->show();
        PanelNoFile->raise();
        forgetNote(BoardFile::Snapshot::Absent);
        return QLatin1Char('1');
    }
    PanelNoFile->hide();
    // Until the file has been read, what it holds has not been seen.
    forgetNote(BoardFile::Snapshot::Unreadable);
    BoardFile::Content content;
    const std::optional<BoardFile::Encoding> written = std::exchange(m_written, std::nullopt);
    try {
        content = written ? BoardFile::Load(*written) : BoardFile::Load(RecordedEncoding);
    } catch (const NoteriaError &) {
        MainMemo->clear();
        throw;
    }
    // What this program wrote is read as written at the next start too.
    if (written && content.encoding == *written)
        EncodingRecord().remember(content.bytes, content.encoding);
    // The text just saved is not laid out again.
    if (content.text != MemoText::Text(MainMemo))
        MemoText::SetText(MainMemo, content.text);
    adoptNote(std::move(content));
    tellOfLosses();
    return QLatin1Char('0');
}

void TMainForm::forgetNote(BoardFile::Snapshot::Kind kind)
{
    m_loaded = {};
    m_loaded.stamp = BoardFile::CurrentStamp();
    m_unshowable.reset();
    m_seen = {kind, {}, m_loaded.stamp};
}

void TMainForm::adoptNote(BoardFile::Content content)
{
    m_seen = {BoardFile::Snapshot::Bytes, content.bytes, content.stamp};
    m_loaded = std::move(content);
    m_unshowable.reset();
}

void TMainForm::startWatchingBoard()
{
    m_watcher = new BoardWatcher(this);
    connect(m_watcher, &BoardWatcher::changed, this, [this](bool written) { followBoardFile(written); });
    m_watcher->start();
    // Edit mode may have come first: the path is looked at in display mode only.
    m_watcher->setLooking(!isEditMode());
    // A change between the load and the start of the watch is not missed.
    followBoardFile(false);
}

void TMainForm::followBoardFile(bool written)
{
    // In edit mode the user's text stays; the save asks.
    if (isEditMode())
        return;
    const BoardFile::Stamp stamp = BoardFile::CurrentStamp();
    if (!written && stamp == m_loaded.stamp)
        return;
    // A note removed from under the window stays shown, as it was last seen;
    // so does one whose link now points nowhere.
    if (!stamp.exists || !QFileInfo::exists(BoardFile::FileName()))
        return;
    BoardFile::Content content;
    try {
        content = BoardFile::Load(RecordedEncoding);
    } catch (const NoteriaError &error) {
        // Kept as shown, and said once in the words of a failed start; a save
        // asks before overwriting what could not be read.
        m_loaded.stamp = stamp;
        if (m_unshowable != error.message()) {
            m_unshowable = error.message();
            Prompts::ShowException(error.message());
        }
        return;
    }
    if (m_seen.kind == BoardFile::Snapshot::Bytes && content.bytes == m_seen.bytes) {
        m_loaded.stamp = content.stamp;
        m_unshowable.reset();
        return;
    }
    MemoText::SetText(MainMemo, content.text);
    PanelNoFile->hide();
    adoptNote(std::move(content));
}

void TMainForm::tellOfLosses()
{
    if (!(m_loaded.lossy || m_loaded.notText || m_loaded.doubtful))
        return;
    // Once for each note, not again when the same bytes are shown again.
    const size_t note = qHash(m_loaded.bytes);
    if (m_toldOfLosses == note)
        return;
    m_toldOfLosses = note;
    if (askCloseCall())
        return;
    Prompts::MessageBox(BoardFile::LoadNotice(m_loaded), QStringLiteral("掲示板表示注意"), Prompts::MB_ICONWARNING);
}

bool TMainForm::askCloseCall()
{
    // Two readings of the bytes whole, nothing to tell them apart: the user does.
    if (!m_loaded.doubtful || !m_loaded.otherReading || m_loaded.lossy || m_loaded.notText)
        return false;
    BoardFile::Content other = BoardFile::Decode(m_loaded.bytes, *m_loaded.otherReading);
    if (other.encoding != *m_loaded.otherReading || other.lossy || other.notText)
        return false;
    const int answer = Prompts::MessageBox(CloseCallQuestion(m_loaded, other), QStringLiteral("文字コード確認"),
                                           Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_ESCAPECANCELS);
    // Left with Esc: shown as the likelier reading, and nothing kept of it.
    if (answer != Prompts::IDYES && answer != Prompts::IDNO)
        return true;
    if (answer == Prompts::IDNO) {
        other.bytes = m_loaded.bytes;
        other.stamp = m_loaded.stamp;
        m_loaded = std::move(other);
        MemoText::SetText(MainMemo, m_loaded.text);
    }
    m_loaded.doubtful = false;
    m_loaded.otherReading.reset();
    EncodingRecord().remember(m_loaded.bytes, m_loaded.encoding);
    return true;
}

void TMainForm::EditBtnClick()
{
    TimerMsgClick();
    // The editor starts from the file as it is now, when the window can show it.
    const std::optional<QString> toldBefore = m_unshowable;
    if (m_watcher)
        followBoardFile(false);
    const bool tellAgain = m_unshowable && m_unshowable == toldBefore;
    PanelNoFile->hide();
    SetBoardMode(QLatin1Char('E'));
    if (!BoardFile::Exists())
        TrashBtn->setEnabled(false);
    MainMemo->setFocus();
    // The memo holds an older note than the file: said again, in edit mode.
    if (tellAgain)
        Prompts::ShowException(*m_unshowable);
    // A note that came in while the window showed it is told of here.
    tellOfLosses();
}

namespace {

/// Before a save writes another encoding than the note's own.
bool AskSwitchEncoding(BoardFile::Encoding from, const QString &characters, BoardFile::Encoding to)
{
    const QString why = characters.isEmpty()
        ? QStringLiteral("このメモは %1 のままでは保存できません。").arg(BoardFile::EncodingName(from))
        : QStringLiteral("「%1」は %2 では保存できない文字です。").arg(characters, BoardFile::EncodingName(from));
    return Prompts::MessageBox(why
                                   + QStringLiteral("\n文字コードを %1 に変えて保存してよろしいですか？")
                                         .arg(BoardFile::EncodingName(to)),
                               QStringLiteral("文字コード変更確認"),
                               Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2)
        == Prompts::IDYES;
}

/// What the user is about to do to the file: the questions speak of it.
enum class Act { Save, Delete };

bool AskBefore(Act act, const QString &text)
{
    const bool save = act == Act::Save;
    return Prompts::MessageBox(text
                                   + (save ? QStringLiteral("\n上書きしてよろしいですか？")
                                           : QStringLiteral("\n削除してよろしいですか？")),
                               save ? QStringLiteral("上書き確認") : QStringLiteral("削除確認"),
                               Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2)
        == Prompts::IDYES;
}

bool AskOverwrite(const QString &text)
{
    return AskBefore(Act::Save, text);
}

QString Doing(Act act)
{
    return act == Act::Save ? QStringLiteral("保存すると") : QStringLiteral("削除すると");
}

QString UnseenQuestion(Act act)
{
    return QStringLiteral(
               "board.txt は読み込めなかったため、その内容は表示されていません。\n"
               "%1、その内容は失われます。")
        .arg(Doing(act));
}

/// The question to ask before overwriting or deleting `now` when the note was
/// made from `seen`; empty when nothing the user has not seen would be lost.
QString ChangeQuestion(const BoardFile::Snapshot &seen, const BoardFile::Snapshot &now, Act act = Act::Save)
{
    using BoardFile::Snapshot;
    // Deleting what could not be read is what the delete's own question asks.
    if (now == seen)
        return now.kind == Snapshot::Unreadable && act == Act::Save ? UnseenQuestion(act) : QString();
    if (now.kind == Snapshot::Absent) {
        return seen.kind == Snapshot::Bytes
            ? QStringLiteral("board.txt は、表示した後でほかのプログラムに削除されています。")
            : QString();
    }
    if (seen.kind == Snapshot::Absent)
        return QStringLiteral(
                   "board.txt は、編集を始めた後でほかのプログラムに作られています。\n"
                   "%1、その内容は失われます。")
            .arg(Doing(act));
    if (seen.kind == Snapshot::Unreadable)
        return UnseenQuestion(act);
    return QStringLiteral(
               "board.txt は、表示した後でほかのプログラムに書き換えられています。\n"
               "%1、その変更は失われます。")
        .arg(Doing(act));
}

} // namespace

bool TMainForm::confirmOverwrite(const QString &text)
{
    // An untouched note writes back the bytes it was read from: nothing is lost.
    if ((m_loaded.lossy || m_loaded.notText) && text != m_loaded.text
        && !AskOverwrite(m_loaded.notText ? QStringLiteral("board.txt は文字のファイルではないようです。\n"
                                                           "保存すると、元の内容は失われます。")
                                          : QStringLiteral("board.txt には、表示できなかった部分があります。\n"
                                                           "保存すると、その部分は失われます。")))
        return false;
    return confirmChanges(int(Act::Save), m_seen);
}

bool TMainForm::confirmChanges(int act, const BoardFile::Snapshot &expected)
{
    // The file as it is now against what the note was made from; asked again
    // when it changes once more while the question is open. What the user
    // agreed to is kept for the last look, just before the file is replaced.
    m_agreed = expected;
    bool agreed = false;
    for (;;) {
        BoardFile::Snapshot now = BoardFile::TakeSnapshot();
        const QString question = agreed && now == m_agreed ? QString() : ChangeQuestion(m_agreed, now, Act(act));
        if (question.isEmpty()) {
            m_agreed = std::move(now);
            return true;
        }
        if (!AskBefore(Act(act), question))
            return false;
        m_agreed = std::move(now);
        agreed = true;
    }
}

bool TMainForm::stillAsAgreed(int act)
{
    // A look at the file's entry: the cheap answer for a note unchanged since
    // the question, whatever its size. Asked again for as long as the file
    // keeps changing under the question.
    while (!BoardFile::StillAs(m_agreed)) {
        if (!confirmChanges(act, m_agreed))
            return false;
    }
    return true;
}

void TMainForm::SaveBtnClick()
{
    Composition::SettleComposition(MainMemo, CompositionEnd::Commit);
    if (MainMemo->document()->isEmpty()) {
        Prompts::MessageBox(QStringLiteral("何も入力がない場合は、保存できません。\n"
                                           "内容を全部削除したい場合は、「掲示板を削除」ボタンを使用して下さい。"),
                            QStringLiteral("掲示板設置条件不適合"), Prompts::MB_ICONWARNING);
        return;
    }
    const QString text = MemoText::Text(MainMemo);
    if (!confirmOverwriteAfterDraft())
        return;
    if (!confirmOverwrite(text))
        return;
    // A failed save throws before the mode changes: the text stays in the editor.
    const BoardFile::Encoding from = m_loaded.encoding;
    const std::optional<BoardFile::Encoding> written = BoardFile::Save(
        text, m_loaded,
        [from](const QString &characters, BoardFile::Encoding to) { return AskSwitchEncoding(from, characters, to); },
        [this] { return stillAsAgreed(int(Act::Save)); });
    if (!written)
        return;
    m_drafts.settle();
    m_written = written;
    SetBoardMode(QLatin1Char('M'));
    LoadBoard();
}

void TMainForm::CancelBtnClick()
{
    Composition::SettleComposition(MainMemo, CompositionEnd::Drop);
    m_drafts.settle();
    SetBoardMode(QLatin1Char('M'));
    LoadBoard();
}

void TMainForm::TrashBtnClick()
{
    Composition::SettleComposition(MainMemo, CompositionEnd::Commit);
    // A note the user has not seen as it is now is asked about first.
    if (!confirmChanges(int(Act::Delete), m_seen))
        return;
    const int answer = Prompts::MessageBox(QStringLiteral("掲示板メッセージを全て削除してよろしいですか？"),
                                           QStringLiteral("掲示板撤去確認"),
                                           Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2);
    if (answer != Prompts::IDYES)
        return;
    // Deleted first: a failure is reported and leaves the memo and the button as they were.
    if (!BoardFile::Delete([this] { return stillAsAgreed(int(Act::Delete)); }))
        return;
    MainMemo->clear();
    TrashBtn->setEnabled(false);
    forgetNote(BoardFile::Snapshot::Absent);
}
