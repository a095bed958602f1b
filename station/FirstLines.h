#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ReadableFile.h"

namespace vov {

// One page: a refresh reads one block at each end of a log, whatever its size.
inline constexpr std::size_t DefaultReadBlock = 4 * 1024;

// The first `count` lines of a text file, without their breaks, reading only as far as
// needed and no further than the file's size. A line ends at LF, CR or CR LF; byte 26
// ends the text (Ctrl-Z, the old end of file mark). Lines the file does not have are empty.
std::vector<std::string> ReadFirstLines(const ReadableFile& file, std::size_t count,
                                        std::size_t blockSize = DefaultReadBlock);

// The same lines, and where the text after them starts: just past the last one's break, or
// the file's size when the text ends before (a file too short, or byte 26).
struct LeadingLines {
    std::vector<std::string> Lines;
    std::uint64_t End = 0;
};
LeadingLines ReadLeadingLines(const ReadableFile& file, std::size_t count,
                              std::size_t blockSize = DefaultReadBlock);

}  // namespace vov
