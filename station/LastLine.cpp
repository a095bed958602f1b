#include "LastLine.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "FileAccessError.h"

namespace vov {

namespace {

bool IsBreak(char byte)
{
    return byte == '\r' || byte == '\n';
}

}  // namespace

std::string ReadLastLine(const ReadableFile& file, std::size_t blockSize)
{
    blockSize = std::max<std::size_t>(blockSize, 1);
    // The last line is everything after the last LF that has a byte other than CR and LF
    // behind it, those two left out. Its blocks are kept as read, the last one first,
    // and joined once at the end.
    std::vector<std::string> pieces;
    std::size_t length = 0;
    bool holdsAByte = false;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, file.Size())));
    std::uint64_t end = file.Size();
    while (end > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, end));
        const std::uint64_t start = end - wanted;
        if (file.ReadAt(start, {buffer.data(), wanted}) != wanted) {
            throw DiskReadError();
        }
        std::size_t first = 0;  // of this block's bytes that belong to the line
        bool lineStarts = false;
        for (std::size_t i = wanted; i-- > 0;) {
            const char byte = buffer[i];
            if (byte == '\n' && holdsAByte) {
                first = i + 1;
                lineStarts = true;
                break;
            }
            holdsAByte = holdsAByte || !IsBreak(byte);
        }
        pieces.emplace_back(buffer.data() + first, wanted - first);
        length += wanted - first;
        if (lineStarts) {
            break;
        }
        end = start;
    }
    std::string line;
    line.reserve(length);
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        std::copy_if(piece->begin(), piece->end(), std::back_inserter(line),
                     [](char byte) { return !IsBreak(byte); });
    }
    return line;
}

}  // namespace vov
