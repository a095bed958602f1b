#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FirstLines.h"
#include "ReadableFile.h"

namespace vov {

// A log's records one by one from its end, newest first: the lines that an LF ends and that
// hold a byte other than CR and LF, without their break and with every CR dropped. A last
// line without its LF is being written: not a record yet. Reads backwards in blocks and
// keeps only the line being gathered, so the cost is that of the records taken.
class RecordsBackward final {
public:
    // The records of the text that starts at `from`, looked for no further back than `limit`
    // bytes from the end; a line that starts before that, or a record longer than
    // `longestLine`, is not whole there and ends the records. The line being written at the
    // end is passed over whatever its length.
    RecordsBackward(const ReadableFile& file, std::uint64_t from, std::uint64_t limit,
                    std::size_t longestLine, std::size_t blockSize = DefaultReadBlock);

    // The record before the one last given; none once there are no more.
    // Throws "Disk read error" when the file shrinks under the reader.
    std::optional<std::string> Previous();

    // Just past the newest record's LF: where what the logger appends later starts.
    // Known once Previous() has been called; `from` when the text has no LF.
    std::uint64_t RecordsEnd() const { return RecordsEnd_; }

    // True when the records ran out at `from` (the text's start), false while there may be
    // more and when the limit or a line too long ended them.
    bool ReachedStart() const { return ReachedStart_; }

private:
    bool ReadBlock();

    const ReadableFile& File;
    std::uint64_t From;
    std::uint64_t Floor;      // no byte before this one is read
    std::size_t LongestLine;
    std::size_t BlockSize;
    std::string Pending;      // bytes [Start, Start + Pending.size()) not yet given
    std::uint64_t Start;
    std::uint64_t RecordsEnd_;
    bool FoundEnd = false;    // the last LF was found: what follows it is not given
    bool Done = false;
    bool ReachedStart_ = false;
};

}  // namespace vov
