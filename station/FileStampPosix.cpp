/*
 * Fills a FileStamp from a single stat call; when that fails, the stamp is the default one.
 */
#include "FileStamp.h"

#include <sys/stat.h>

#include "PosixFileTime.h"

namespace vov {

FileStamp StampOf(const std::filesystem::path& file) noexcept
{
    struct stat info {};
    // stat follows symbolic links, so a link gets its target's stamp.
    if (::stat(file.c_str(), &info) != 0)
        return {};
    FileStamp stamp;
    stamp.Exists = true;
    stamp.Size = static_cast<std::uint64_t>(info.st_size);
    stamp.LastWrite = ModificationTime(info);
    stamp.Device = static_cast<std::uint64_t>(info.st_dev);
    stamp.Identity = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

}  // namespace vov
