#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

/// Writes that either put every byte on the file or say they did not: the
/// short writes and interruptions of write(2) are carried on, a write that
/// takes nothing is a full disk.
namespace WholeWrite {

/// Writes all of `bytes` to `fd` at its current position; false with errno set.
bool Write(int fd, const QByteArray &bytes);

/// Writes all of `bytes` to `fd` from `offset` on; false with errno set.
bool WriteAt(int fd, const QByteArray &bytes, off_t offset);

/// Puts the folder's entries (a new or renamed name in it) on the disk;
/// a folder that cannot be opened is left as it is.
void SyncFolder(const QString &folder);

} // namespace WholeWrite
