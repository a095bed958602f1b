#include "FolderChangeReports.h"

#ifdef __linux__
#include <sys/vfs.h>

#include <array>
#include <cstdint>
#include <algorithm>
#endif

namespace vov {

bool FolderReportsChanges(const std::filesystem::path& folder) noexcept
{
#ifdef __linux__
    // The file systems' magic numbers (linux/magic.h and the file systems' own sources).
    constexpr std::array<std::uint32_t, 10> Unreported{
        0x6969,      // NFS
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x517B,      // SMB
        0x65735546,  // FUSE: sshfs, gvfs, rclone, ...
        0x01021997,  // 9P
        0x00C36400,  // Ceph
        0x5346414F,  // AFS
        0x73757245,  // Coda
        0x0BD00BD0,  // Lustre
    };
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0)
        return true;
    const auto type = static_cast<std::uint32_t>(info.f_type);
    return std::find(Unreported.begin(), Unreported.end(), type) == Unreported.end();
#else
    (void)folder;
    return true;
#endif
}

}  // namespace vov
