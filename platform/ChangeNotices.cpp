#include "platform/ChangeNotices.h"

#include <QFile>

#include <algorithm>
#include <array>

#include <sys/vfs.h>

namespace {

// The magic numbers statfs() gives for file systems whose files can change
// where this kernel does not see it (linux/magic.h and the file systems' own
// sources).
constexpr std::array<unsigned long, 14> kUntold{
    0x65735546, // FUSE: sshfs, bindfs, rclone, virtiofs, gvfs
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x01021997, // 9P
    0x00C36400, // Ceph
    0x73757245, // Coda
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x564C,     // NCP
    0x0BD00BD0, // Lustre
    0x01161970, // GFS2
    0x786F4256, // VirtualBox shared folders
};

} // namespace

bool ChangeNotices::ToldFor(const QString &folder)
{
    struct statfs info
    {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return true;
    const auto type = static_cast<unsigned long>(static_cast<unsigned int>(info.f_type));
    return std::find(kUntold.begin(), kUntold.end(), type) == kUntold.end();
}
