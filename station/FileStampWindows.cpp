#include "FileStamp.h"

#include <windows.h>

#include "WindowsFileTime.h"

namespace vov {

FileStamp StampOf(const std::filesystem::path& file) noexcept
{
    // Asks the file system for the file's own record, which follows a logger that keeps
    // the file open; a folder listing may lag behind it.
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &info))
        return {};
    FileStamp stamp;
    stamp.Exists = true;
    stamp.Size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.LastWrite = FromFileTime(info.ftLastWriteTime);
    stamp.Identity = static_cast<std::uint64_t>(FromFileTime(info.ftCreationTime).time_since_epoch().count());
    return stamp;
}

}  // namespace vov
