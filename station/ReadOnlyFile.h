#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "ReadableFile.h"

namespace vov {

// A regular file opened for reading only, without ever blocking the program that
// writes it: other processes may still read, write, rename or delete it meanwhile.
// Every failure throws StationError with the runtime's message.
class ReadOnlyFile final : public ReadableFile {
public:
    // "File not found", "Access denied" (also for a folder), ...
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile() override;

    // Taken when opening, with the check that this is a regular file.
    std::uint64_t Size() const override { return size_; }

    // Taken from the same question to the system as the size.
    FileTime LastWrite() const override { return lastWrite_; }

    std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const override;

    void Close() override;

private:
    std::intptr_t handle_ = -1;  // a descriptor on POSIX, a HANDLE on Windows
    std::uint64_t size_ = 0;
    FileTime lastWrite_;
    bool open_ = true;
};

}  // namespace vov
