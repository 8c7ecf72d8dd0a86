#include "note/ReplacingWriter.h"

#include "note/InPlaceWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

/// The path a write lands on: symbolic links followed to their end, as long
/// as they end; a loop or a chain too long is left to fail on opening.
QString ResolveLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

/// The folder's own name when it has been removed while the program runs in
/// it; empty when it is still there.
QString RemovedFolder(const QString &folder)
{
    struct stat st
    {};
    const QByteArray name = QFile::encodeName(folder);
    if (::stat(name.constData(), &st) == 0 && st.st_nlink > 0)
        return {};
    if (QDir::isRelativePath(folder) || folder == QLatin1String(".")) {
        // The current folder: the kernel still knows the name it had.
        const QString current = QFile::symLinkTarget(QStringLiteral("/proc/self/cwd"));
        const QLatin1String deleted(" (deleted)");
        QString absolute = current.endsWith(deleted) ? current.chopped(deleted.size()) : current;
        if (absolute.isEmpty())
            absolute = QDir::currentPath();
        return folder == QLatin1String(".") ? absolute : QDir(absolute).filePath(folder);
    }
    return folder;
}

/// Whether a new file in the old one's place would be another file to its
/// users: another owner, another link's text, or an ACL and extended
/// attributes it does not have.
bool ReplacementLoses(const QByteArray &path, const struct stat &old)
{
    return old.st_nlink > 1 || old.st_uid != ::geteuid() || ::listxattr(path.constData(), nullptr, 0) > 0;
}

/// Why the user may not write the file; empty when they may.
QString WriteRefusal(const QByteArray &path, const struct stat &old)
{
    // Without any write permission the file is read-only by its owner's
    // choice, whoever saves it (root too).
    if (!(old.st_mode & 0222))
        return QStringLiteral("このファイルは読み取り専用です");
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0)
        return {};
    return errno == EACCES || errno == EPERM ? QStringLiteral("このファイルに書き込む権限がありません")
                                             : qt_error_string(errno);
}

} // namespace

ReplacingWriter::ReplacingWriter(const QString &path)
    : m_target(ResolveLinks(path))
{}

ReplacingWriter::~ReplacingWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_oldFd >= 0)
        ::close(m_oldFd);
    if (!m_tempName.isEmpty())
        ::unlink(m_tempName.constData());
}

void ReplacingWriter::failWith(int error)
{
    const QString folder = QFileInfo(m_target).path();
    const QString removed = error == ENOENT ? RemovedFolder(folder) : QString();
    m_error = removed.isEmpty()
        ? qt_error_string(error)
        : QStringLiteral("フォルダー「%1」が削除されています。").arg(QDir::toNativeSeparators(removed));
}

bool ReplacingWriter::write(const QByteArray &bytes)
{
    struct stat old
    {};
    const QByteArray target = QFile::encodeName(m_target);
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing) {
        m_error = WriteRefusal(target, old);
        if (!m_error.isEmpty())
            return false;
        if (ReplacementLoses(target, old))
            return writeInPlace(bytes);
    }
    // Named after the note, so that one left by a crash tells what it was.
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_tempName = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            m_tempName.clear();
            // A folder that takes no new file still lets the note be written.
            if (replacing && (error == EACCES || error == EPERM))
                return writeInPlace(bytes);
            failWith(error);
            return false;
        }
    }
    struct stat made
    {};
    if (replacing && ::fstat(m_fd, &made) == 0 && made.st_gid != old.st_gid
        && ::fchown(m_fd, uid_t(-1), old.st_gid) != 0) {
        // A group the user is not in: only the file itself keeps it.
        ::close(std::exchange(m_fd, -1));
        ::unlink(m_tempName.constData());
        m_tempName.clear();
        return writeInPlace(bytes);
    }
    if (replacing && ::fchmod(m_fd, old.st_mode & 07777) != 0) {
        failWith(errno);
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failWith(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    // On the disk before the name: a crash after the rename finds the new note whole.
    if (::fsync(m_fd) != 0 || ::close(std::exchange(m_fd, -1)) != 0) {
        failWith(errno);
        return false;
    }
    // Held open across the rename, the old file is freed at the close after
    // it, not inside the rename: freeing the blocks of a large note takes
    // milliseconds, and the rename is what others' changes wait on.
    if (replacing)
        m_oldFd = ::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    return true;
}

bool ReplacingWriter::writeInPlace(const QByteArray &bytes)
{
    m_inPlace = std::make_unique<InPlaceWriter>(m_target);
    if (m_inPlace->prepare(bytes))
        return true;
    m_error = m_inPlace->errorString();
    return false;
}

bool ReplacingWriter::replace()
{
    if (m_inPlace) {
        if (m_inPlace->write())
            return true;
        m_error = m_inPlace->errorString();
        return false;
    }
    if (m_tempName.isEmpty() || m_fd >= 0)
        return false;
    if (::rename(m_tempName.constData(), QFile::encodeName(m_target).constData()) != 0) {
        failWith(errno);
        return false;
    }
    m_tempName.clear();
    if (m_oldFd >= 0)
        ::close(std::exchange(m_oldFd, -1));
    return true;
}
