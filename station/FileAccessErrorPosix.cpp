#include "FileAccessError.h"

#include <cerrno>

namespace vov {

StationError FileAccessError(unsigned long systemCode)
{
    switch (static_cast<int>(systemCode)) {
    case ENOENT: return StationError("File not found");
    case ENOTDIR: return StationError("Path not found");
    case EACCES:
    case EPERM:
    case EISDIR:  // Windows refuses a folder opened as a file with "Access denied"
    case ETXTBSY: return StationError("Access denied");
    case EMFILE:
    case ENFILE: return StationError("Too many open files");
    case EROFS: return StationError("Disk is write-protected");
    case ENOSPC:
    case EDQUOT: return DiskWriteError();
    default: return StationError("File access error");
    }
}

}  // namespace vov
