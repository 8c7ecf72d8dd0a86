#include "board/BoardNote.h"

#include "note/BoardFileNotice.h"
#include "note/EncodingRecord.h"
#include "platform/NoteriaError.h"
#include "platform/Prompter.h"

#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace {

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

using Act = BoardNote::Act;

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
QString ChangeQuestion(const BoardFile::Snapshot &seen, const BoardFile::Snapshot &now, Act act)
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

/// Before a save over a note changed since the draft was made from it.
QString DraftChangeQuestion(DraftKeeper::Change change)
{
    switch (change) {
    case DraftKeeper::Change::None: break;
    case DraftKeeper::Change::Rewritten:
        return QStringLiteral(
            "board.txt は、この下書きを書いた後でほかのプログラムに書き換えられています。\n"
            "保存すると、その変更は失われます。");
    case DraftKeeper::Change::Created:
        return QStringLiteral(
            "board.txt は、この下書きを書いた後でほかのプログラムに作られています。\n"
            "保存すると、その内容は失われます。");
    case DraftKeeper::Change::Removed:
        return QStringLiteral("board.txt は、この下書きを書いた後でほかのプログラムに削除されています。");
    case DraftKeeper::Change::Unknown:
        return QStringLiteral(
            "この下書きを書いた後で board.txt が書き換えられたかどうかは分かりません。\n"
            "保存すると、その変更は失われるかもしれません。");
    }
    return {};
}

} // namespace

BoardNote::BoardNote(QString folder)
    : m_drafts(std::move(folder))
{}

bool BoardNote::load()
{
    if (!BoardFile::Exists()) {
        forget(BoardFile::Snapshot::Absent);
        return false;
    }
    // Until the file has been read, what it holds has not been seen.
    forget(BoardFile::Snapshot::Unreadable);
    const std::optional<BoardFile::Encoding> written = std::exchange(m_written, std::nullopt);
    BoardFile::Content content = written ? BoardFile::Load(*written) : BoardFile::Load(RecordedEncoding);
    // What this program wrote is read as written at the next start too.
    if (written && content.encoding == *written)
        EncodingRecord().remember(content.bytes, content.encoding);
    adopt(std::move(content));
    return true;
}

void BoardNote::forget(BoardFile::Snapshot::Kind kind)
{
    m_loaded = {};
    m_loaded.stamp = BoardFile::CurrentStamp();
    m_unshowable.reset();
    m_seen = {kind, {}, m_loaded.stamp};
}

void BoardNote::adopt(BoardFile::Content content)
{
    m_seen = {BoardFile::Snapshot::Bytes, content.bytes, content.stamp};
    m_loaded = std::move(content);
    m_unshowable.reset();
}

bool BoardNote::follow(bool written)
{
    const BoardFile::Stamp stamp = BoardFile::CurrentStamp();
    if (!written && stamp == m_loaded.stamp)
        return false;
    // A note removed from under the window stays shown, as it was last seen;
    // so does one whose link now points nowhere.
    if (!stamp.exists || !QFileInfo::exists(BoardFile::FileName()))
        return false;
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
        return false;
    }
    if (m_seen.kind == BoardFile::Snapshot::Bytes && content.bytes == m_seen.bytes) {
        m_loaded.stamp = content.stamp;
        m_unshowable.reset();
        return false;
    }
    adopt(std::move(content));
    return true;
}

bool BoardNote::tellOfLosses()
{
    if (!(m_loaded.lossy || m_loaded.notText || m_loaded.doubtful))
        return false;
    // Once for each note, not again when the same bytes are shown again.
    const size_t note = qHash(m_loaded.bytes);
    if (m_toldOfLosses == note)
        return false;
    m_toldOfLosses = note;
    const QString shown = m_loaded.text;
    if (askCloseCall())
        return m_loaded.text != shown;
    Prompts::MessageBox(BoardFile::LoadNotice(m_loaded), QStringLiteral("掲示板表示注意"), Prompts::MB_ICONWARNING);
    return false;
}

bool BoardNote::askCloseCall()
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
    }
    m_loaded.doubtful = false;
    m_loaded.otherReading.reset();
    EncodingRecord().remember(m_loaded.bytes, m_loaded.encoding);
    return true;
}

bool BoardNote::save(const QString &text)
{
    if (!confirmOverwriteAfterDraft())
        return false;
    if (!confirmOverwrite(text))
        return false;
    // A failed save throws: the text stays the window's.
    const BoardFile::Encoding from = m_loaded.encoding;
    const std::optional<BoardFile::Encoding> written = BoardFile::Save(
        text, m_loaded,
        [from](const QString &characters, BoardFile::Encoding to) { return AskSwitchEncoding(from, characters, to); },
        [this] { return stillAsAgreed(Act::Save); });
    if (!written)
        return false;
    m_drafts.settle();
    m_written = written;
    return true;
}

bool BoardNote::remove()
{
    // A note the user has not seen as it is now is asked about first.
    if (!confirmChanges(Act::Delete, m_seen))
        return false;
    const int answer = Prompts::MessageBox(QStringLiteral("掲示板メッセージを全て削除してよろしいですか？"),
                                           QStringLiteral("掲示板撤去確認"),
                                           Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2);
    if (answer != Prompts::IDYES)
        return false;
    // A failure is reported and leaves the note as it was.
    if (!BoardFile::Delete([this] { return stillAsAgreed(Act::Delete); }))
        return false;
    forget(BoardFile::Snapshot::Absent);
    return true;
}

bool BoardNote::confirmOverwriteAfterDraft()
{
    // The note as this start read it against the one the draft was made from.
    const DraftKeeper::Change change = m_drafts.noteChangedSinceDraft(m_seen);
    if (change == DraftKeeper::Change::None)
        return true;
    // Asked as any save over a changed note asks.
    if (!AskBefore(Act::Save, DraftChangeQuestion(change)))
        return false;
    m_drafts.agreeToReplace(m_seen);
    return true;
}

bool BoardNote::confirmOverwrite(const QString &text)
{
    // An untouched note writes back the bytes it was read from: nothing is lost.
    if ((m_loaded.lossy || m_loaded.notText) && text != m_loaded.text
        && !AskBefore(Act::Save,
                      m_loaded.notText ? QStringLiteral("board.txt は文字のファイルではないようです。\n"
                                                        "保存すると、元の内容は失われます。")
                                       : QStringLiteral("board.txt には、表示できなかった部分があります。\n"
                                                        "保存すると、その部分は失われます。")))
        return false;
    return confirmChanges(Act::Save, m_seen);
}

bool BoardNote::confirmChanges(Act act, const BoardFile::Snapshot &expected)
{
    // The file as it is now against what the note was made from; asked again
    // when it changes once more while the question is open. What the user
    // agreed to is kept for the last look, just before the file is replaced.
    m_agreed = expected;
    bool agreed = false;
    for (;;) {
        BoardFile::Snapshot now = BoardFile::TakeSnapshot();
        const QString question = agreed && now == m_agreed ? QString() : ChangeQuestion(m_agreed, now, act);
        if (question.isEmpty()) {
            m_agreed = std::move(now);
            return true;
        }
        if (!AskBefore(act, question))
            return false;
        m_agreed = std::move(now);
        agreed = true;
    }
}

bool BoardNote::stillAsAgreed(Act act)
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

void BoardNote::keepDraft(const QString &text)
{
    QString error;
    if (m_drafts.keep(text, m_loaded.text, m_seen, &error) != DraftKeeper::Kept::Failed)
        return;
    // Said at the next start too; the session's log keeps it now.
    std::fprintf(stderr, "noteria: 下書きを保存できませんでした: %s: %s\n", qPrintable(DraftFile::Directory()),
                 qPrintable(error));
}
