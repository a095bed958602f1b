#include "ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileAccessError.h"
#include "PosixFileTime.h"

namespace vov {

namespace {

int Descriptor(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

StationError LastError()
{
    return FileAccessError(static_cast<unsigned long>(errno));
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
{
    // O_NONBLOCK so that a FIFO in the file's place cannot hang the open; it changes
    // nothing for a regular file.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        throw LastError();
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        const StationError error = LastError();
        ::close(descriptor);
        throw error;
    }
    if (!S_ISREG(info.st_mode)) {
        // A folder or a device: Windows would refuse to open it as a file.
        ::close(descriptor);
        throw StationError("Access denied");
    }
    handle_ = descriptor;
    size_ = static_cast<std::uint64_t>(info.st_size);
    lastWrite_ = ModificationTime(info);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (open_) {
        ::close(Descriptor(handle_));
    }
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const
{
    std::size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t count = ::pread(Descriptor(handle_), buffer.data() + total, buffer.size() - total,
                                      static_cast<off_t>(offset + total));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw DiskReadError();
        }
        if (count == 0) {
            break;
        }
        total += static_cast<std::size_t>(count);
    }
    return total;
}

void ReadOnlyFile::Close()
{
    open_ = false;
    // No retry on EINTR: the descriptor is released either way on Linux.
    if (::close(Descriptor(handle_)) != 0 && errno != EINTR) {
        throw DiskReadError();
    }
}

}  // namespace vov
