#pragma once

#include <cstdint>
#include <filesystem>

#include "ReadableFile.h"

namespace vov {

// What the system says of a file without opening it: enough to tell that it changed,
// was replaced, appeared or went away since it was last read.
struct FileStamp {
    bool Exists = false;
    std::uint64_t Size = 0;
    FileTime LastWrite;
    // Which file bears the name: the device and inode on POSIX systems, the creation time
    // on Windows (a file renamed over the old one is another file).
    std::uint64_t Device = 0;
    std::uint64_t Identity = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of whatever bears that name now; Exists is false when nothing does or the
// system cannot tell.
FileStamp StampOf(const std::filesystem::path& file) noexcept;

}  // namespace vov
