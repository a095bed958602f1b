#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vov {

// A moment as the file system records it: when a file was last written.
using FileTime = std::chrono::system_clock::time_point;

// A file as the readers see it: a size and bytes at any position. ReadOnlyFile is the
// file on disk; tests and the fuzzer give the readers bytes held in memory instead.
class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The size when the file was opened: the readers read no further.
    virtual std::uint64_t Size() const = 0;

    // When the file was last written, as the system said when it was opened.
    virtual FileTime LastWrite() const = 0;

    // Reads at `offset` until `buffer` is full or the file ends; returns the byte count.
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const = 0;

    // Closes now, so that a failure is reported (a destructor cannot report it).
    virtual void Close() = 0;

protected:
    ReadableFile() = default;
};

}  // namespace vov
