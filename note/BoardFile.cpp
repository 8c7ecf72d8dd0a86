#include "note/BoardFile.h"

#include "note/LineBreaks.h"
#include "note/ReplacingWriter.h"
#include "platform/NoteriaError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BoardFile {

Content LoadPreferring(std::optional<Encoding> preferred, const KnownEncoding &known = {});

namespace {

NoteriaError OpenError(const QString &reason)
{
    return NoteriaError(QStringLiteral("%1 を開けません。%2").arg(FileName(), reason));
}

NoteriaError SaveError(const QString &reason)
{
    return NoteriaError(QStringLiteral("%1 に保存できません。%2").arg(FileName(), reason));
}

/// A limit in words for the user: what the memo holds at most, and why a note
/// cannot be shown or saved, each as the start of a sentence.
struct LimitWords
{
    QString most;
    QString notShown;
    QString notSaved;
};

LimitWords WordsOf(Limit limit)
{
    switch (limit) {
    case Limit::Lines:
        return {QStringLiteral("%1 行まで").arg(MaxLines), QStringLiteral("行が多すぎて"),
                QStringLiteral("メモの行が多すぎるため")};
    case Limit::LineLength:
        return {QStringLiteral("1 行 %1 文字まで").arg(MaxLineLength), QStringLiteral("長すぎる行があって"),
                QStringLiteral("メモに長すぎる行があるため")};
    case Limit::Bytes:
    case Limit::None: break;
    }
    return {QStringLiteral("%1 MB まで").arg(MaxBytes / (1024 * 1024)), QStringLiteral("大きすぎて"),
            QStringLiteral("メモが大きすぎるため")};
}

NoteriaError TooLargeToShow(Limit limit)
{
    const LimitWords words = WordsOf(limit);
    return NoteriaError(QStringLiteral("%1 は%2表示できません（%3）").arg(FileName(), words.notShown, words.most));
}

NoteriaError TooLargeToSave(Limit limit)
{
    const LimitWords words = WordsOf(limit);
    return NoteriaError(QStringLiteral("%1、%2 に保存できません（%3）").arg(words.notSaved, FileName(), words.most));
}

/// Why something that is not a regular file cannot be the note.
QString NotRegularReason(bool directory)
{
    return directory ? QStringLiteral("同じ名前のフォルダーがあります")
                     : QStringLiteral("通常のファイルではありません");
}

/// Opens the note for reading without waiting: what has taken the place of
/// the regular file looked at a moment ago (a FIFO) is refused, not waited on.
bool OpenRegularFile(QFile &file, QString *reason)
{
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st
    {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        *reason = qt_error_string(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = NotRegularReason(S_ISDIR(st.st_mode));
        return false;
    }
    // A regular file never blocks; reads are plain again.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

// Longer than the coarsest clock a file system keeps times with (FAT: 2 s),
// and than a file server's clock is likely to be off.
constexpr qint64 kSettledNs = 2'000'000'000;

qint64 Nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

/// One stat() of the path: no reading, no opening.
Stamp StampOfPath(const QString &path)
{
    Stamp stamp;
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {};
    if (::stat(name.constData(), &st) != 0) {
        // A symbolic link that points nowhere is still something in the way.
        stamp.exists = ::lstat(name.constData(), &st) == 0;
        return stamp;
    }
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    stamp.changedNs = Nanoseconds(st.st_ctim);
    struct timespec now
    {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 lastChange = std::max(stamp.modifiedNs, stamp.changedNs);
    stamp.settled = Nanoseconds(now) - lastChange > kSettledNs;
    return stamp;
}

/// The file's bytes, at most MaxBytes + 1 of them (the one more tells that it
/// is too large). The buffer is what `size`, its size as last seen, asks for,
/// not the most a note may have; a file that has grown since is read on.
QByteArray ReadBounded(QFile &file, qint64 size)
{
    QByteArray bytes = file.read(std::min(size, MaxBytes) + 1);
    if (bytes.size() > size && bytes.size() <= MaxBytes && file.error() == QFileDevice::NoError)
        bytes += file.read(MaxBytes + 1 - bytes.size());
    return bytes;
}

/// The note's bytes, at most MaxBytes of them, or the error a load shows
/// instead: not there, not a regular file (never waited on), too large, or
/// unreadable.
std::variant<QByteArray, NoteriaError> ReadNote()
{
    const QFileInfo info(FileName());
    // Checked before opening: opening a FIFO for reading would wait for a writer.
    if (!info.isFile())
        return OpenError(info.exists() ? NotRegularReason(info.isDir()) : QStringLiteral("ファイルが見つかりません"));
    if (info.size() > MaxBytes)
        return TooLargeToShow(Limit::Bytes);

    QFile file(FileName());
    if (QString reason; !OpenRegularFile(file, &reason))
        return OpenError(reason);
    // Bounded: a file that has grown since the check is refused, not read whole.
    QByteArray bytes = ReadBounded(file, info.size());
    if (file.error() != QFileDevice::NoError)
        return NoteriaError(QStringLiteral("%1 を読み込めません。%2").arg(FileName(), file.errorString()));
    if (bytes.size() > MaxBytes)
        return TooLargeToShow(Limit::Bytes);
    return bytes;
}

} // namespace

QString FileName()
{
    return QStringLiteral("board.txt");
}

bool Exists()
{
    const QFileInfo info(FileName());
    // A symbolic link that points nowhere is still something in the way.
    return info.exists() || info.isSymLink();
}

Stamp CurrentStamp()
{
    return StampOfPath(FileName());
}

Limit ExceededLimit(const QString &text, qint64 byteCount)
{
    if (byteCount > MaxBytes)
        return Limit::Bytes;
    qsizetype lines = 1;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    // A line's length is counted in characters: a pair of surrogates is one.
    qsizetype lowSurrogates = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i].isLowSurrogate() && i > 0 && chars[i - 1].isHighSurrogate())
            ++lowSurrogates;
        if (!LineBreaks::IsBlockBreak(chars[i].unicode()))
            continue;
        // A break that ends the text ends its last line; no line follows it.
        if (++lines > MaxLines && i + 1 < size)
            return Limit::Lines;
        if (i - lineStart - lowSurrogates > MaxLineLength)
            return Limit::LineLength;
        lineStart = i + 1;
        lowSurrogates = 0;
    }
    return size - lineStart - lowSurrogates > MaxLineLength ? Limit::LineLength : Limit::None;
}

Content Load()
{
    return LoadPreferring(std::nullopt);
}

Content Load(Encoding written)
{
    return LoadPreferring(written);
}

Content Load(const KnownEncoding &known)
{
    return LoadPreferring(std::nullopt, known);
}

Content LoadPreferring(std::optional<Encoding> preferred, const KnownEncoding &known)
{
    const Stamp stamp = CurrentStamp();
    std::variant<QByteArray, NoteriaError> read = ReadNote();
    if (const NoteriaError *error = std::get_if<NoteriaError>(&read))
        throw *error;
    QByteArray bytes = std::get<QByteArray>(std::move(read));
    if (!preferred && known)
        preferred = known(bytes);
    Content content = preferred ? Decode(bytes, *preferred) : Decode(bytes);
    if (const Limit limit = ExceededLimit(content.text, bytes.size()); limit != Limit::None)
        throw TooLargeToShow(limit);
    content.bytes = std::move(bytes);
    content.stamp = stamp;
    return content;
}

QByteArray BytesToSave(const QString &text, const Content &loaded, Encoding *used)
{
    if (text == loaded.text && !loaded.bytes.isEmpty()) {
        if (used)
            *used = loaded.encoding;
        return loaded.bytes;
    }
    // Characters Shift_JIS can write two ways keep the code they were read in.
    return Encode(text, loaded.encoding, loaded.bytes, used);
}

Encoding Save(const QString &text, const Content &loaded)
{
    return *Save(text, loaded, AllowSwitch(), std::function<bool()>());
}

std::optional<Encoding> Save(const QString &text, const Content &loaded, const AllowSwitch &allow,
                             const std::function<bool()> &mayReplace)
{
    const QFileInfo info(FileName());
    // A rename over a FIFO or a device would put a note in its place.
    if (info.exists() && !info.isFile())
        throw SaveError(NotRegularReason(info.isDir()));

    Encoding used = Encoding::Utf8;
    const QByteArray bytes = BytesToSave(text, loaded, &used);
    // The Unicode forms hold every character and change only their mark.
    if (allow && IsJapaneseLegacy(loaded.encoding) && used != loaded.encoding
        && !allow(CharactersNotHeld(text, loaded.encoding), used))
        return std::nullopt;
    // Nothing is written that the memo could not show again.
    if (const Limit limit = ExceededLimit(text, bytes.size()); limit != Limit::None)
        throw TooLargeToSave(limit);

    // Never written in place: a failure leaves the old note whole. Everything
    // that takes time comes before the last look at the old file.
    ReplacingWriter writer(FileName());
    if (!writer.write(bytes))
        throw SaveError(writer.errorString());
    if (mayReplace && !mayReplace())
        return std::nullopt;
    if (!writer.replace())
        throw SaveError(writer.errorString());
    return used;
}

Snapshot TakeSnapshot()
{
    Snapshot snapshot;
    snapshot.stamp = CurrentStamp();
    if (!snapshot.stamp.exists)
        return snapshot;
    std::variant<QByteArray, NoteriaError> read = ReadNote();
    QByteArray *bytes = std::get_if<QByteArray>(&read);
    snapshot.kind = bytes ? Snapshot::Bytes : Snapshot::Unreadable;
    if (bytes)
        snapshot.bytes = std::move(*bytes);
    return snapshot;
}

bool StillAs(const Snapshot &snapshot)
{
    const Stamp now = CurrentStamp();
    if (snapshot.kind == Snapshot::Absent)
        return !now.exists;
    if (now == snapshot.stamp && (snapshot.stamp.settled || snapshot.kind == Snapshot::Unreadable))
        return true;
    // Written within the clock's reach of the look, or touched since: the
    // bytes tell. What could not be read stays what the user agreed to only
    // while its entry is untouched.
    return snapshot.kind == Snapshot::Bytes && TakeSnapshot() == snapshot;
}

void Delete()
{
    Delete({});
}

bool Delete(const std::function<bool()> &mayDelete)
{
    if (!Exists())
        return true;
    if (mayDelete && !mayDelete())
        return false;
    QFile file(FileName());
    if (file.remove())
        return true;
    const QFileInfo info(FileName());
    const QString reason = info.isDir() ? NotRegularReason(true) : file.errorString();
    throw NoteriaError(QStringLiteral("%1 を削除できません。%2").arg(FileName(), reason));
}

} // namespace BoardFile
