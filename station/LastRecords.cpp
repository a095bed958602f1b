#include "LastRecords.h"

#include <algorithm>
#include <string_view>

#include "FileAccessError.h"

namespace vov {

namespace {

bool HoldsAByte(std::string_view line)
{
    return line.find_first_not_of("\r\n") != std::string_view::npos;
}

std::string WithoutCr(std::string_view line)
{
    std::string kept;
    kept.reserve(line.size());
    std::copy_if(line.begin(), line.end(), std::back_inserter(kept), [](char byte) { return byte != '\r'; });
    return kept;
}

// The records among `tail`'s lines, newest first, at most `count`. Its first line is whole
// only when `firstIsWhole`; whatever follows its last LF is not finished.
std::vector<std::string_view> RecordsIn(std::string_view tail, bool firstIsWhole, std::size_t count)
{
    std::vector<std::string_view> records;
    std::size_t end = tail.rfind('\n');
    while (end != std::string_view::npos && records.size() < count) {
        const std::size_t previous = end == 0 ? std::string_view::npos : tail.rfind('\n', end - 1);
        if (previous == std::string_view::npos && !firstIsWhole) {
            break;
        }
        const std::size_t start = previous == std::string_view::npos ? 0 : previous + 1;
        const std::string_view line = tail.substr(start, end - start);
        if (HoldsAByte(line)) {
            records.push_back(line);
        }
        end = previous;
    }
    return records;
}

}  // namespace

std::vector<std::string> ReadLastRecords(const ReadableFile& file, std::uint64_t from, std::size_t count,
                                         std::size_t limit, std::size_t blockSize)
{
    const std::uint64_t size = file.Size();
    if (count == 0 || from >= size) {
        return {};
    }
    blockSize = std::max<std::size_t>(blockSize, 1);
    const std::uint64_t floor = size - std::min<std::uint64_t>(limit, size - from);
    // Bytes [start, size) of the file, read block by block from the end.
    std::string tail;
    std::uint64_t start = size;
    std::vector<std::string_view> records;
    while (start > floor) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, start - floor));
        std::string block(wanted, '\0');
        if (file.ReadAt(start - wanted, {block.data(), wanted}) != wanted) {
            throw DiskReadError();
        }
        start -= wanted;
        tail.insert(0, block);
        // The text's first line is whole from its start; a line the limit cuts is not.
        records = RecordsIn(tail, start == from, count);
        if (records.size() == count) {
            break;
        }
    }
    std::vector<std::string> oldestFirst;
    oldestFirst.reserve(records.size());
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        oldestFirst.push_back(WithoutCr(*record));
    }
    return oldestFirst;
}

}  // namespace vov
