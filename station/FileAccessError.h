#pragma once

#include "StationError.h"

namespace vov {

// The runtime's message for a failure to open, create or rename a file, from the
// system's error code (errno on POSIX, GetLastError() on Windows).
StationError FileAccessError(unsigned long systemCode);

inline StationError DiskReadError()
{
    return StationError("Disk read error");
}

inline StationError DiskWriteError()
{
    return StationError("Disk write error");
}

}  // namespace vov
