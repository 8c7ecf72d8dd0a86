/*
 * Keeps a window's unsaved text as a draft file in an owner-only folder under the program's state
 * folder, in up to kSlots slots per folder, named by a SHA-256 of the folder's path. Encode and
 * Decode turn Content into a header line followed by fields with length prefixes (folder, note
 * origin, text); Decode also takes the older header that has no origin field. Write picks a slot,
 * writes a temporary file whole to the disk and renames it over the target. Read, FindFor, Remove
 * and the unwritten-note functions work on the same paths. Remove shifts later slots down, so
 * FindFor can stop after looking at slot 0.
 */
#include "board/DraftFile.h"

#include "platform/StateFolder.h"
#include "platform/WholeWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DraftFile {

namespace {

// Every encoded draft starts with this line. Decode reads the note field only after it, and treats
// a file with the version-1 header as having an Unknown origin.
const QByteArray kHeader = QByteArrayLiteral("Noteria draft 2\n");
// An earlier version's drafts: no word of the note they were made from.
const QByteArray kHeaderWithoutOrigin = QByteArrayLiteral("Noteria draft 1\n");
// Fixed words for the Origin kinds that are not Bytes. A Bytes origin is written as "<size> <64
// hex digits>" instead, and it holds a space that none of these words has.
const QByteArray kAbsent = QByteArrayLiteral("absent");
const QByteArray kUnreadable = QByteArrayLiteral("unreadable");
const QByteArray kUnknown = QByteArrayLiteral("unknown");
// The reason a draft could not be written: a line or two.
constexpr qint64 kMaximumReasonSize = 4096;
// Far past any note the window takes (8 MiB): a larger file is not a draft.
constexpr qint64 kMaximumSize = 64 * 1024 * 1024;

// A field is its name, a space, the decimal byte count, a newline, the raw value and a closing
// newline; the text "hi" becomes "text 2\nhi\n". Because the length is given, a value may itself
// hold newlines.
void appendField(QByteArray &out, const char *name, const QByteArray &value)
{
    out += name;
    out += ' ';
    out += QByteArray::number(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

/// Reads "<name> <size>\n<size bytes>\n" at `at`, moving it past the field.
std::optional<QByteArray> takeField(const QByteArray &in, qsizetype &at, const QByteArray &name)
{
    const QByteArray prefix = name + ' ';
    // The field must start exactly at `at`. Fields are read in a fixed order, so a missing or
    // reordered field makes the decode fail.
    if (!in.mid(at).startsWith(prefix))
        return std::nullopt;
    const qsizetype end = in.indexOf('\n', at);
    if (end < 0)
        return std::nullopt;
    const QByteArray number = in.mid(at + prefix.size(), end - at - prefix.size());
    bool ok = false;
    const qlonglong size = number.toLongLong(&ok);
    // Digits only: no sign, no blanks, no leading zeros but "0" itself.
    if (!ok || size < 0 || number.isEmpty() || number != QByteArray::number(size))
        return std::nullopt;
    const qsizetype valueAt = end + 1;
    // The value and its closing newline must fit in what is left. With 10 bytes from valueAt to
    // the end, size may be at most 9, so in.at(valueAt + size) stays in range.
    if (size > in.size() - valueAt - 1 || in.at(valueAt + size) != '\n')
        return std::nullopt;
    at = valueAt + size + 1;
    return in.mid(valueAt, size);
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Stateless decoding with hasError turns any invalid UTF-8 into nothing, not into text with
    // replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString stem(const QString &folder)
{
    // The first 16 bytes of the SHA-256 of the folder's encoded path, as 32 hex digits, so the
    // same folder always maps to the same file names.
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(16).toHex());
}

QString slotName(const QString &folder, int slot)
{
    // Slot 0 is "<stem>.draft" and slot 1 is "<stem>-2.draft": the number in the name is the slot
    // plus one.
    return slot == 0 ? stem(folder) + QStringLiteral(".draft")
                     : QStringLiteral("%1-%2.draft").arg(stem(folder)).arg(slot + 1);
}

QString unwrittenPath(const QString &folder)
{
    return Directory() + QLatin1Char('/') + stem(folder) + QStringLiteral(".unwritten");
}

QByteArray encodeOrigin(const Origin &origin)
{
    switch (origin.kind) {
    case Origin::Absent: return kAbsent;
    case Origin::Unreadable: return kUnreadable;
    // A 5-byte note becomes "5 " followed by the 64 lower-case hex digits of its hash.
    case Origin::Bytes: return QByteArray::number(origin.size) + ' ' + origin.sha256.toHex();
    case Origin::Unknown: break;
    }
    return kUnknown;
}

std::optional<Origin> decodeOrigin(const QByteArray &value)
{
    if (value == kAbsent)
        return Origin{Origin::Absent, -1, {}};
    if (value == kUnreadable)
        return Origin{Origin::Unreadable, -1, {}};
    if (value == kUnknown)
        return Origin{};
    const QList<QByteArray> parts = value.split(' ');
    // Anything other than the three words must be exactly a size and 64 hex characters.
    if (parts.size() != 2 || parts[1].size() != 64)
        return std::nullopt;
    bool ok = false;
    const qint64 size = parts[0].toLongLong(&ok);
    const QByteArray sha256 = QByteArray::fromHex(parts[1]);
    // The round trips through number() and toHex() reject signs, leading zeros, characters that
    // are not hex, and upper-case hex digits, since toHex writes lower case.
    if (!ok || size < 0 || parts[0] != QByteArray::number(size) || sha256.toHex() != parts[1])
        return std::nullopt;
    return Origin{Origin::Bytes, size, sha256};
}

/// Opens `path` for reading without waiting on it (a FIFO, a device) and
/// reads it when it is a plain file: at most `most` bytes, one more telling
/// that it is larger. Nothing with `error` set otherwise.
std::optional<QByteArray> readPlainFile(const QString &path, qint64 most, QString *error)
{
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one. The type is then checked on the opened descriptor, so the
    // file checked is the file read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return std::nullopt;
    }
    struct stat status
    {};
    // When fstat itself fails, st_mode stays zero from the initializer and the message comes from
    // errno. Otherwise a directory, or another file that is not regular, gets its own message.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int why = errno;
        ::close(fd);
        *error = S_ISDIR(status.st_mode) ? QStringLiteral("ファイルではなくフォルダーです。")
            : status.st_mode != 0        ? QStringLiteral("通常のファイルではありません。")
                                         : qt_error_string(why);
        return std::nullopt;
    }
    QFile file;
    // Once open succeeds, QFile owns fd and closes it with the QFile; only on failure is it closed
    // by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return std::nullopt;
    }
    // Reading one byte past `most` tells a file over the limit from one exactly at it: with most
    // 4096, 4097 bytes means too large.
    QByteArray bytes = file.read(most + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

/// Writes `bytes` whole to `fd` and onto the disk; false with errno set.
bool writeWhole(int fd, const QByteArray &bytes)
{
    if (!WholeWrite::Write(fd, bytes) || ::fsync(fd) != 0)
        return false;
    // What the disk holds now is what was meant: a file system that took
    // the writes and then found no room says so here at the latest.
    struct stat status
    {};
    if (::fstat(fd, &status) != 0)
        return false;
    if (status.st_size != bytes.size()) {
        // EIO stands in for the short file, so a caller building its message from errno still
        // names a failure.
        errno = EIO;
        return false;
    }
    return true;
}

void makeDirectory()
{
    // The note may be private: only its owner reads the drafts.
    QDir().mkpath(Directory());
    QFile::setPermissions(Directory(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

QString Directory()
{
    return StateFolder::Path() + QStringLiteral("/drafts");
}

QString CurrentFolder()
{
    // canonicalFilePath is empty when the path cannot be resolved, for example for a folder that
    // was removed; the plain current path is used then.
    const QString canonical = QFileInfo(QDir::currentPath()).canonicalFilePath();
    return canonical.isEmpty() ? QDir::currentPath() : canonical;
}

QString Path(const QString &folder, int slot)
{
    return Directory() + QLatin1Char('/') + slotName(folder, slot);
}

Origin Origin::of(const BoardFile::Snapshot &note)
{
    switch (note.kind) {
    case BoardFile::Snapshot::Absent: return {Absent, -1, {}};
    case BoardFile::Snapshot::Unreadable: return {Unreadable, -1, {}};
    case BoardFile::Snapshot::Bytes: break;
    }
    // The size and hash of the exact bytes read: any change to the note's content, even one that
    // keeps its length, gives a different origin.
    return {Bytes, note.bytes.size(), QCryptographicHash::hash(note.bytes, QCryptographicHash::Sha256)};
}

QByteArray Encode(const Content &content)
{
    // Fields go in the order Decode expects them: folder, note, text.
    QByteArray out = kHeader;
    appendField(out, "folder", QFile::encodeName(content.folder));
    appendField(out, "note", encodeOrigin(content.origin));
    appendField(out, "text", content.text.toUtf8());
    return out;
}

std::optional<Content> Decode(const QByteArray &bytes)
{
    // Version-2 drafts have folder, note and text fields. Version-1 drafts have only folder and
    // text, and keep the default Unknown origin.
    const bool withOrigin = bytes.startsWith(kHeader);
    if (!withOrigin && !bytes.startsWith(kHeaderWithoutOrigin))
        return std::nullopt;
    qsizetype at = (withOrigin ? kHeader : kHeaderWithoutOrigin).size();
    const auto folder = takeField(bytes, at, "folder");
    if (!folder)
        return std::nullopt;
    Origin origin;
    if (withOrigin) {
        const auto note = takeField(bytes, at, "note");
        const auto decodedOrigin = note ? decodeOrigin(*note) : std::nullopt;
        if (!decodedOrigin)
            return std::nullopt;
        origin = *decodedOrigin;
    }
    const auto text = takeField(bytes, at, "text");
    // Bytes left after the text field mean the file is not in this format.
    if (!text || at != bytes.size())
        return std::nullopt;
    const auto decoded = strictUtf8(*text);
    // A draft must name a folder: an empty folder field counts as damage.
    if (!decoded || folder->isEmpty())
        return std::nullopt;
    return Content{QFile::decodeName(*folder), *decoded, origin};
}

Found Read(const QString &path, const QString &folder)
{
    Found found;
    found.path = path;
    const QFileInfo info(path);
    // With neither a file nor a dangling symlink the status stays None and the slot counts as
    // empty. A dangling symlink is still read, and readPlainFile then reports it as unreadable.
    if (!info.exists() && !info.isSymLink())
        return found;
    const std::optional<QByteArray> bytes = readPlainFile(path, kMaximumSize, &found.error);
    if (!bytes) {
        found.status = Found::Unreadable;
        return found;
    }
    // A file longer than kMaximumSize (readPlainFile returned kMaximumSize + 1 bytes) is counted
    // as damaged rather than decoded in part.
    const auto content = bytes->size() > kMaximumSize ? std::nullopt : Decode(*bytes);
    if (!content) {
        found.status = Found::Damaged;
        return found;
    }
    found.content = *content;
    // A draft that names another folder is reported as OtherFolder, which FindFor passes over and
    // never offers.
    found.status = content->folder == folder ? Found::Draft : Found::OtherFolder;
    return found;
}

Found FindFor(const QString &folder)
{
    // The first slot is taken whenever any is: one look when there is none.
    if (!QFileInfo::exists(Path(folder, 0)))
        return {};
    // The first unreadable or damaged slot is kept and reported only if no slot holds a draft of
    // this folder.
    Found reported;
    for (int slot = 0; slot < kSlots; ++slot) {
        Found found = Read(Path(folder, slot), folder);
        if (found.status == Found::Draft)
            return found;
        if ((found.status == Found::Unreadable || found.status == Found::Damaged) && reported.status == Found::None)
            reported = found;
    }
    return reported;
}

std::optional<QString> Write(const Content &content, const QString &preferredPath, QString *error)
{
    QString target = preferredPath;
    // Without a preferred path, the first slot with neither a file nor a symlink is taken; when
    // all kSlots slots are used, Write fails.
    for (int slot = 0; target.isEmpty() && slot < kSlots; ++slot) {
        const QString candidate = Path(content.folder, slot);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            target = candidate;
    }
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("下書きの置き場所がすべて使われています。");
        return std::nullopt;
    }
    // The folder is made and set owner-only before every write, so it exists even if it was
    // removed after the start.
    makeDirectory();
    // Made 0600; removed by its destructor unless renamed.
    QTemporaryFile file(Directory() + QStringLiteral("/.draft-XXXXXX"));
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // The data is synced and its size checked before the rename, and the rename replaces the
    // target in one step, so a failure at any point leaves the old draft at the target as it was.
    if (!writeWhole(file.handle(), Encode(content))
        || ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = qt_error_string(errno);
        return std::nullopt;
    }
    // The file was renamed without QTemporaryFile knowing, so auto-removal is turned off to keep
    // the destructor from acting on the old name.
    file.setAutoRemove(false);
    // The new name on the disk too: a shutdown follows soon after.
    WholeWrite::SyncFolder(Directory());
    return target;
}

void NoteUnwritten(const QString &folder, const QString &error)
{
    makeDirectory();
    const QByteArray name = QFile::encodeName(unwrittenPath(folder));
    // No blocks are needed for an empty file: made first, the reason after.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    struct stat status
    {};
    // Only a regular file gets the reason. A short write truncates the file back to empty, so it
    // never holds part of a reason.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const QByteArray reason = error.toUtf8().left(kMaximumReasonSize);
        if (::write(fd, reason.constData(), size_t(reason.size())) != reason.size())
            (void)::ftruncate(fd, 0);
        ::fsync(fd);
    }
    ::close(fd);
}

std::optional<QString> Unwritten(const QString &folder)
{
    const QString path = unwrittenPath(folder);
    // The file's existence alone says that a write failed. An unreadable reason, or one that is
    // not UTF-8, still gives an empty string, never nothing.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString error;
    const std::optional<QByteArray> reason = readPlainFile(path, kMaximumReasonSize, &error);
    if (!reason)
        return QString();
    // readPlainFile may return one byte past the limit, so left() trims the result back to
    // kMaximumReasonSize.
    return strictUtf8(reason->left(kMaximumReasonSize)).value_or(QString());
}

void ForgetUnwritten(const QString &folder)
{
    QFile::remove(unwrittenPath(folder));
}

bool Remove(const QString &path, const QString &folder)
{
    if (!QFile::remove(path))
        return false;
    // Later slots move down into the gap.
    int free = 0;
    // Finds the first empty slot, then moves each later draft into the gap in turn. With slots 0
    // to 3 taken and slot 1 removed, slot 2 moves to 1 and slot 3 to 2.
    while (free < kSlots && QFileInfo::exists(DraftFile::Path(folder, free)))
        ++free;
    for (int slot = free + 1; slot < kSlots; ++slot) {
        const QString from = DraftFile::Path(folder, slot);
        // A failed rename leaves `free` where it is, so the next existing slot is tried in the
        // same gap.
        if (QFileInfo::exists(from) && QFile::rename(from, DraftFile::Path(folder, free)))
            ++free;
    }
    return true;
}

} // namespace DraftFile
