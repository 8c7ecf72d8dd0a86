#include "note/InPlaceWriter.h"

#include "platform/StateFolder.h"
#include "platform/WholeWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The whole file behind `fd`, from its start; nothing on a read error.
std::optional<QByteArray> ReadWhole(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

} // namespace

InPlaceWriter::InPlaceWriter(const QString &path)
    : m_path(QFile::encodeName(path))
{}

InPlaceWriter::~InPlaceWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // A copy made for a write that never began is not needed.
    if (!m_begun && !m_backup.isEmpty())
        QFile::remove(m_backup);
}

QString InPlaceWriter::BackupFolder()
{
    return StateFolder::Path() + QStringLiteral("/before-save");
}

bool InPlaceWriter::prepare(const QByteArray &bytes)
{
    // Not waiting on whatever may have taken the file's place since it was looked at.
    m_fd = ::open(m_path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st
    {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        m_error = QStringLiteral("通常のファイルではありません");
        return false;
    }
    const std::optional<QByteArray> old = ReadWhole(m_fd);
    if (!old) {
        m_error = qt_error_string(errno);
        return false;
    }
    // The room for the longer note is taken before anything is written: a
    // full disk then fails here, with the file untouched.
    if (bytes.size() > old->size() && ::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0
        && errno != EOPNOTSUPP) {
        m_error = qt_error_string(errno);
        return false;
    }
    m_new = bytes;
    return keepCopy(*old);
}

bool InPlaceWriter::keepCopy(const QByteArray &old)
{
    const QString folder = BackupFolder();
    const QString previous = std::exchange(m_backup, QString());
    const auto fail = [this](int error) {
        m_error = QStringLiteral("元の内容の控えを %1 に作れません。%2")
                      .arg(QDir::toNativeSeparators(BackupFolder()), qt_error_string(error));
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(EACCES);
    const QString name = QFileInfo(QFile::decodeName(m_path)).fileName() + QLatin1Char('.')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate(), 36);
    const QString path = folder + QLatin1Char('/') + name;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(errno);
    m_backup = path;
    const bool kept = WholeWrite::WriteAt(fd, old, 0) && ::fsync(fd) == 0 && ReadWhole(fd) == old;
    const int error = errno;
    ::close(fd);
    if (!kept) {
        QFile::remove(path);
        m_backup = previous;
        return fail(error ? error : EIO);
    }
    WholeWrite::SyncFolder(folder);
    if (!previous.isEmpty())
        QFile::remove(previous);
    m_old = old;
    return true;
}

bool InPlaceWriter::writeOver(const QByteArray &bytes)
{
    errno = 0;
    const bool done = WholeWrite::WriteAt(m_fd, bytes, 0) && ::ftruncate(m_fd, off_t(bytes.size())) == 0 && ::fsync(m_fd) == 0
        && ReadWhole(m_fd) == bytes;
    if (!done)
        m_error = qt_error_string(errno ? errno : EIO);
    return done;
}

bool InPlaceWriter::write()
{
    if (m_fd < 0 || m_backup.isEmpty())
        return false;
    // Another program may have written the file since the copy was made.
    const std::optional<QByteArray> now = ReadWhole(m_fd);
    if (!now) {
        m_error = qt_error_string(errno);
        return false;
    }
    if (*now != m_old && !keepCopy(*now))
        return false;
    m_begun = true;
    if (writeOver(m_new)) {
        QFile::remove(std::exchange(m_backup, QString()));
        return true;
    }
    const QString reason = m_error;
    // Nothing written (no room at all), or the old bytes put back: the copy has done its work.
    if (ReadWhole(m_fd) == m_old || writeOver(m_old)) {
        QFile::remove(std::exchange(m_backup, QString()));
        m_error = reason;
        return false;
    }
    m_error = QStringLiteral("%1。元の内容は %2 に残してあります").arg(reason, QDir::toNativeSeparators(m_backup));
    return false;
}
