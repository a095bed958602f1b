#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace vov {

// A regular file opened for reading only, without ever blocking the program that
// writes it: other processes may still read, write, rename or delete it meanwhile.
// Every failure throws StationError with the runtime's message.
class ReadOnlyFile final {
public:
    // "File not found", "Access denied" (also for a folder), ...
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::uint64_t Size() const;

    // Reads at `offset` until `buffer` is full or the file ends; returns the byte count.
    std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const;

    // Closes now, so that a failure is reported (the destructor cannot report it).
    void Close();

private:
    std::intptr_t handle_ = -1;  // a descriptor on POSIX, a HANDLE on Windows
    bool open_ = true;
};

}  // namespace vov
