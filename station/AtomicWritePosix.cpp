#include "AtomicWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "FileAccessError.h"
#include "FinalTarget.h"

namespace vov {

namespace {

constexpr int MaxNameAttempts = 100;

StationError LastAccessError()
{
    return FileAccessError(static_cast<unsigned long>(errno));
}

// A new file beside `target`, with a name no other file has.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    for (int attempt = 0;; ++attempt) {
        temporary = target;
        temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            return descriptor;
        }
        if (errno == ENOENT) {
            // Creating a new name fails this way only when a folder is missing.
            throw StationError("Path not found");
        }
        if (errno != EEXIST || attempt + 1 == MaxNameAttempts) {
            throw LastAccessError();
        }
    }
}

void WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw DiskWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    const std::filesystem::path destination = FinalTarget(target);
    std::filesystem::path temporary;
    int descriptor = CreateTemporary(destination, temporary);
    try {
        WriteAll(descriptor, bytes);
        // On disk before the rename, so a crash cannot leave an empty file in place;
        // EINVAL only says this file system has nothing to sync.
        if (::fsync(descriptor) != 0 && errno != EINVAL) {
            throw DiskWriteError();
        }
        const int closed = ::close(descriptor);
        descriptor = -1;
        if (closed != 0) {
            throw DiskWriteError();
        }
        if (::rename(temporary.c_str(), destination.c_str()) != 0) {
            throw LastAccessError();
        }
    } catch (...) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        ::unlink(temporary.c_str());
        throw;
    }
}

}  // namespace vov
