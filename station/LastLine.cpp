#include "LastLine.h"

#include <algorithm>
#include <vector>

#include "FileAccessError.h"

namespace vov {

std::string ReadLastLine(const ReadOnlyFile& file, std::size_t blockSize)
{
    blockSize = std::max<std::size_t>(blockSize, 1);
    std::string reversed;
    std::vector<char> buffer(blockSize);
    std::uint64_t end = file.Size();
    while (end > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, end));
        const std::uint64_t start = end - wanted;
        if (file.ReadAt(start, {buffer.data(), wanted}) != wanted) {
            throw DiskReadError();
        }
        for (std::size_t i = wanted; i-- > 0;) {
            const char byte = buffer[i];
            if (byte == '\n') {
                if (!reversed.empty()) {
                    std::reverse(reversed.begin(), reversed.end());
                    return reversed;
                }
            } else if (byte != '\r') {
                reversed.push_back(byte);
            }
        }
        end = start;
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

}  // namespace vov
