#include "FirstLines.h"

#include <algorithm>
#include <string_view>

namespace vov {

namespace {

// Where the first line break or end-of-text mark of `block` is. A plain loop: the
// library's find_first_of looks each byte up in the set, several times slower on the
// long lines a broken log may have.
std::size_t FindBreak(std::string_view block)
{
    for (std::size_t at = 0; at < block.size(); ++at) {
        const char byte = block[at];
        if (byte == '\r' || byte == '\n' || byte == '\x1A') {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<std::string> ReadFirstLines(const ReadableFile& file, std::size_t count, std::size_t blockSize)
{
    return ReadLeadingLines(file, count, blockSize).Lines;
}

LeadingLines ReadLeadingLines(const ReadableFile& file, std::size_t count, std::size_t blockSize)
{
    LeadingLines leading{std::vector<std::string>(count), count == 0 ? 0 : file.Size()};
    std::vector<std::string>& lines = leading.Lines;
    std::vector<char> buffer(blockSize);
    std::size_t line = 0;
    bool afterCr = false;  // an LF right after a CR belongs to the same break
    std::uint64_t offset = 0;
    const std::uint64_t size = file.Size();
    while (line < count && offset < size) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, size - offset));
        const std::size_t read = file.ReadAt(offset, {buffer.data(), wanted});
        if (read == 0) {
            break;
        }
        offset += read;
        std::string_view block(buffer.data(), read);
        const std::uint64_t blockStart = offset - read;
        if (afterCr && block.front() == '\n') {
            block.remove_prefix(1);
        }
        afterCr = false;
        while (line < count && !block.empty()) {
            const std::size_t end = FindBreak(block);
            if (end == std::string_view::npos) {
                lines[line] += block;
                break;
            }
            lines[line] += block.substr(0, end);
            const char mark = block[end];
            if (mark == '\x1A') {
                return leading;
            }
            ++line;
            block.remove_prefix(end + 1);
            if (mark == '\r') {
                if (block.empty()) {
                    afterCr = true;
                } else if (block.front() == '\n') {
                    block.remove_prefix(1);
                }
            }
            if (line == count) {
                leading.End = blockStart + (read - block.size());
            }
        }
    }
    // The last line's CR ended its block: an LF right after it belongs to its break.
    char next = 0;
    if (afterCr && line == count && leading.End < size && file.ReadAt(leading.End, {&next, 1}) == 1 &&
        next == '\n') {
        ++leading.End;
    }
    return leading;
}

}  // namespace vov
