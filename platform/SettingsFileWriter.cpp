#include "platform/SettingsFileWriter.h"

#include "platform/WholeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFileWriter {

namespace {

/// A name QSettings writes as it is.
bool PlainName(const QString &name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    });
}

/// A value QSettings writes as its UTF-8 bytes, with no quotes or escapes.
bool PlainValue(const QString &value)
{
    if (value.startsWith(QLatin1Char('@')) || value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' ')))
        return false;
    return std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7F || u == u'"' || u == u'\\' || u == u';' || u == u',' || u == u'='
            || c.isSurrogate();
    });
}

struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;  // before the line break
    qsizetype next = 0; // after it
};

QList<Line> SplitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        Line line{at, at, at};
        while (line.end < bytes.size() && bytes[line.end] != '\n' && bytes[line.end] != '\r')
            ++line.end;
        line.next = line.end;
        if (line.next < bytes.size())
            line.next += bytes[line.next] == '\r' && line.next + 1 < bytes.size() && bytes[line.next + 1] == '\n' ? 2
                                                                                                                  : 1;
        lines.append(line);
        at = line.next;
    }
    return lines;
}

bool IsTopSection(const QByteArray &header)
{
    QByteArray name = header.mid(1);
    const qsizetype close = name.lastIndexOf(']');
    if (close >= 0)
        name.truncate(close);
    return name.toLower() == "general";
}

QVariantMap ParsedValues(const QString &file)
{
    const QSettings settings(file, QSettings::IniFormat);
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

/// The whole of a regular file; nothing when it cannot be read, an empty
/// text when there is no file.
std::optional<QByteArray> ReadRegularFile(const QString &path, struct stat *status = nullptr)
{
    // Without waiting: something else than a file in its place is refused, not waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    struct stat st
    {};
    QByteArray bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (ok) {
        char buffer[16384];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n >= 0;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    if (status)
        *status = st;
    return bytes;
}

/// QSettings takes a file of the same size and modification time (in
/// milliseconds) as the one it read for unchanged, and would go on reading
/// the old values: a new file that matches the old in both is made a
/// millisecond younger. File times move on in steps of a few milliseconds, so
/// a save soon after the file was written can meet this.
void SetApartFrom(int fd, const struct stat &old)
{
    struct stat made
    {};
    if (!old.st_mode || ::fstat(fd, &made) != 0 || made.st_size != old.st_size
        || made.st_mtim.tv_sec != old.st_mtim.tv_sec || made.st_mtim.tv_nsec / 1000000 != old.st_mtim.tv_nsec / 1000000)
        return;
    struct timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec / 1000000 + 1) * 1000000;
    if (times[1].tv_nsec >= 1000000000) {
        times[1].tv_sec += 1;
        times[1].tv_nsec -= 1000000000;
    }
    ::futimens(fd, times);
}

bool SyncFile(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

/// A new file beside the settings file, removed unless it was renamed.
class NewFile
{
public:
    explicit NewFile(const QString &target)
        : m_target(QFile::encodeName(target))
    {}
    ~NewFile()
    {
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    QString path() const { return QFile::decodeName(m_name); }

    /// Makes the file with `bytes`, on the disk; `mode` as the old file's, or
    /// as a new file's under the umask when there is none. `old` is the old
    /// file's status (st_mode 0 when there is none).
    bool create(const QByteArray &bytes, const struct stat &old)
    {
        const std::optional<mode_t> mode = old.st_mode ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt;
        int fd = -1;
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            m_name = m_target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            fd = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            m_name.clear();
            return false;
        }
        const bool written = (!mode || ::fchmod(fd, *mode) == 0) && WholeWrite::Write(fd, bytes) && ::fsync(fd) == 0;
        if (written)
            SetApartFrom(fd, old);
        return ::close(fd) == 0 && written;
    }

    /// After QSettings wrote the file anew (a new file in its place).
    void setApartFrom(const struct stat &old) const
    {
        const int fd = ::open(m_name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return;
        SetApartFrom(fd, old);
        ::close(fd);
    }

    bool replaceTarget()
    {
        if (::rename(m_name.constData(), m_target.constData()) != 0)
            return false;
        m_name.clear();
        // The rename itself on the disk too.
        SyncFile(QFile::encodeName(QFileInfo(QFile::decodeName(m_target)).path()));
        return true;
    }

private:
    QByteArray m_target;
    QByteArray m_name;
};

/// Whether `path` is a regular file (not a link to one) or nothing at all.
bool IsFileOrAbsent(const QString &path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

/// The file a write lands on: a symbolic link is written through.
QString WrittenPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

} // namespace

std::optional<QByteArray> EditedLines(const QByteArray &old, const Values &values)
{
    for (const auto &[name, value] : values) {
        if (!PlainName(name) || !PlainValue(value))
            return std::nullopt;
    }
    const QList<Line> lines = SplitLines(old);
    QList<qsizetype> replaced(lines.size(), -1); // the value that replaces each line
    QList<bool> found(values.size(), false);
    qsizetype insertAfter = -1; // the last line of the first [General] section
    bool generalSeen = false;
    bool inTop = true; // keys before any section belong to the top group too
    bool inFirstGeneral = false;
    bool continued = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray content = old.mid(lines[i].start, lines[i].end - lines[i].start);
        const bool continues = content.endsWith('\\');
        if (std::exchange(continued, continues))
            continue;
        const QByteArray trimmed = content.trimmed();
        if (trimmed.startsWith('[')) {
            inTop = IsTopSection(trimmed);
            inFirstGeneral = inTop && !generalSeen;
            if (inFirstGeneral) {
                generalSeen = true;
                insertAfter = i;
            }
            continue;
        }
        if (!inTop || trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        const qsizetype equals = content.indexOf('=');
        if (equals < 0)
            continue;
        if (inFirstGeneral)
            insertAfter = i;
        const QString key = QString::fromUtf8(content.left(equals).trimmed());
        for (qsizetype v = 0; v < values.size(); ++v) {
            if (values[v].first != key)
                continue;
            // A value carried on to the next line is left to QSettings.
            if (continues)
                return std::nullopt;
            replaced[i] = v;
            found[v] = true;
        }
    }

    QStringList added;
    for (qsizetype v = 0; v < values.size(); ++v) {
        if (!found[v])
            added << values[v].first + QLatin1Char('=') + values[v].second;
    }
    // Sorted as QSettings sorts the names.
    std::sort(added.begin(), added.end());
    QByteArray addedLines;
    for (const QString &line : std::as_const(added))
        addedLines += line.toUtf8() + '\n';

    QByteArray edited;
    if (!added.isEmpty() && !generalSeen)
        edited = "[General]\n" + addedLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (replaced[i] < 0) {
            edited += old.mid(line.start, line.end - line.start);
        } else {
            const auto &[name, value] = values[replaced[i]];
            edited += (name + QLatin1Char('=') + value).toUtf8();
        }
        if (line.next > line.end)
            edited += old.mid(line.end, line.next - line.end);
        else if (i == insertAfter && !added.isEmpty())
            edited += '\n';
        if (i == insertAfter)
            edited += addedLines;
    }
    return edited;
}

bool Write(const QString &path, const Values &values)
{
    const QString target = WrittenPath(path);
    const QString folder = QFileInfo(target).path();
    if (!QDir().mkpath(folder))
        return false;
    // The lock QSettings takes: another instance's save waits for this one.
    // QLockFile reads a lock file it finds, and would wait on a FIFO there
    // for ever (and retry a folder for ever): only a file, or none, is taken.
    const QString lockPath = target + QStringLiteral(".lock");
    if (!IsFileOrAbsent(lockPath))
        return false;
    QLockFile lock(lockPath);
    if (!lock.lock())
        return false;

    struct stat oldStatus
    {};
    oldStatus.st_mode = 0;
    const std::optional<QByteArray> old = ReadRegularFile(target, &oldStatus);
    if (!old)
        return false;
    QVariantMap expected = oldStatus.st_mode ? ParsedValues(target) : QVariantMap();
    for (const auto &[name, value] : values)
        expected.insert(name, value);

    // The same values in the new file as in the old, the new ones set: then
    // the file is whole, whatever the disk said on the way.
    const auto holdsExpected = [&expected](const NewFile &file, const std::optional<QByteArray> &bytes) {
        const std::optional<QByteArray> readBack = ReadRegularFile(file.path());
        return readBack && (!bytes || *readBack == *bytes) && ParsedValues(file.path()) == expected;
    };

    if (const std::optional<QByteArray> edited = EditedLines(*old, values)) {
        NewFile file(target);
        if (!file.create(*edited, oldStatus))
            return false;
        if (holdsExpected(file, edited))
            return file.replaceTarget();
    }
    // Beyond the plain form: QSettings writes a copy of the old file, and the
    // copy is checked as closely before it replaces the old one.
    // A damaged old file may not come back from QSettings as it was read (a
    // key in two spellings, a section without a name): what it meant to
    // write is what it holds once the new values are set.
    NewFile file(target);
    if (!file.create(*old, oldStatus))
        return false;
    {
        QSettings settings(file.path(), QSettings::IniFormat);
        for (const auto &[name, value] : values)
            settings.setValue(name, value);
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            return false;
        expected.clear();
        for (const QString &key : settings.allKeys())
            expected.insert(key, settings.value(key));
    }
    // QSettings put a new file of its own at the copy's name.
    file.setApartFrom(oldStatus);
    if (!SyncFile(QFile::encodeName(file.path())) || !holdsExpected(file, std::nullopt))
        return false;
    return file.replaceTarget();
}

} // namespace SettingsFileWriter
