/*
 * Loops write or pwrite over a byte array until all bytes are taken, retrying on EINTR; SyncFolder
 * flushes a folder's entries, ignoring failures.
 */
#include "platform/WholeWrite.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace WholeWrite {

namespace {

/// Carries `write` (one call of write or pwrite from an offset into the
/// bytes) on until every byte is taken.
template <typename WriteFrom>
bool WriteEvery(const QByteArray &bytes, WriteFrom write)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno itself, so ENOSPC is set for callers that
            // report errno.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

bool Write(int fd, const QByteArray &bytes)
{
    return WriteEvery(
        bytes, [&](qsizetype done) { return ::write(fd, bytes.constData() + done, size_t(bytes.size() - done)); });
}

bool WriteAt(int fd, const QByteArray &bytes, off_t offset)
{
    return WriteEvery(bytes, [&](qsizetype done) {
        // The offset grows with done, so a short pwrite resumes where it stopped: 10 bytes at 100,
        // 4 written, then 6 at 104.
        return ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + off_t(done));
    });
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace WholeWrite
