#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "ReadableFile.h"

namespace vov {

// Bytes held in memory, read as a file: what tests and the fuzzer give the readers.
class MemoryFile final : public ReadableFile {
public:
    explicit MemoryFile(std::string bytes, FileTime lastWrite = {})
        : bytes_(std::move(bytes)), lastWrite_(lastWrite)
    {
    }

    std::uint64_t Size() const override { return bytes_.size(); }

    FileTime LastWrite() const override { return lastWrite_; }

    std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const override
    {
        if (offset >= bytes_.size()) {
            return 0;
        }
        const std::size_t count = std::min(buffer.size(), bytes_.size() - static_cast<std::size_t>(offset));
        std::copy_n(bytes_.data() + offset, count, buffer.data());
        return count;
    }

    void Close() override {}

private:
    std::string bytes_;
    FileTime lastWrite_;
};

}  // namespace vov
