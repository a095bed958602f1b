/*
 * Turns a Windows error code into a StationError for the caller to throw, with one message for
 * related codes and a general one for the rest.
 */
#include "FileAccessError.h"

#include <windows.h>

namespace vov {

StationError FileAccessError(unsigned long systemCode)
{
    switch (systemCode) {
    case ERROR_FILE_NOT_FOUND: return StationError("File not found");
    case ERROR_PATH_NOT_FOUND: return StationError("Path not found");
    case ERROR_ACCESS_DENIED:
    // Another process has the file open without sharing it, or has locked part of it.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return StationError("Access denied");
    case ERROR_TOO_MANY_OPEN_FILES: return StationError("Too many open files");
    case ERROR_WRITE_PROTECT: return StationError("Disk is write-protected");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return DiskWriteError();
    default: return StationError("File access error");
    }
}

}  // namespace vov
