#pragma once

#include <chrono>
#include <sys/stat.h>

#include "ReadableFile.h"

namespace vov {

// When the file that `info` describes was last written.
inline FileTime ModificationTime(const struct stat& info)
{
#ifdef __APPLE__
    const struct timespec& time = info.st_mtimespec;
#else
    const struct timespec& time = info.st_mtim;
#endif
    const auto sinceEpoch = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    return FileTime(std::chrono::duration_cast<FileTime::duration>(sinceEpoch));
}

}  // namespace vov
