#pragma once

#include <QString>

/// Whether the system tells of changes to files in a folder (inotify), or
/// whether its file system is one whose files change where the kernel does
/// not see it: a network file system or one in user space (FUSE: sshfs,
/// bindfs, rclone), where a change made elsewhere is told to nobody.
namespace ChangeNotices {

/// False for a folder on NFS, SMB/CIFS, FUSE and the like, as statfs() names
/// its file system; true for local file systems and when statfs() fails.
bool ToldFor(const QString &folder);

} // namespace ChangeNotices
