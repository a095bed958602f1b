#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FirstLines.h"
#include "ReadableFile.h"

namespace vov {

// How far back from a log's end its last records are looked for: far more than a logger's
// records take, and a bound on what a check costs whatever the file holds.
inline constexpr std::size_t RecordSearchLimit = 64 * 1024;

// The last `count` records of the text that starts at `from`, oldest first: the lines that
// an LF ends and that hold a byte other than CR and LF, without their break and with every
// CR dropped. A last line without its LF is being written: not a record yet. Reads
// backwards from the end in blocks, no further back than `limit` bytes; a line that starts
// before that is not one of them. Throws "Disk read error" when the file shrinks under
// the reader.
std::vector<std::string> ReadLastRecords(const ReadableFile& file, std::uint64_t from, std::size_t count,
                                         std::size_t limit = RecordSearchLimit,
                                         std::size_t blockSize = DefaultReadBlock);

}  // namespace vov
