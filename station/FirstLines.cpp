#include "FirstLines.h"

#include <string_view>

namespace vov {

std::vector<std::string> ReadFirstLines(const ReadOnlyFile& file, std::size_t count, std::size_t blockSize)
{
    std::vector<std::string> lines(count);
    std::vector<char> buffer(blockSize);
    std::size_t line = 0;
    bool afterCr = false;  // an LF right after a CR belongs to the same break
    std::uint64_t offset = 0;
    while (line < count) {
        const std::size_t read = file.ReadAt(offset, buffer);
        if (read == 0) {
            break;
        }
        offset += read;
        std::string_view block(buffer.data(), read);
        if (afterCr && block.front() == '\n') {
            block.remove_prefix(1);
        }
        afterCr = false;
        while (line < count && !block.empty()) {
            const std::size_t end = block.find_first_of("\r\n\x1A");
            if (end == std::string_view::npos) {
                lines[line] += block;
                break;
            }
            lines[line] += block.substr(0, end);
            const char mark = block[end];
            if (mark == '\x1A') {
                return lines;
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
        }
    }
    return lines;
}

}  // namespace vov
