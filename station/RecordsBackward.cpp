/*
 * Gives the complete lines of a file one by one from the end backward, reading blocks only as they
 * are needed. Pending holds bytes already read but not yet given, and its first byte lies at file
 * offset Start. Each ReadBlock moves Start down toward Floor and puts the new bytes in front;
 * Previous cuts lines off the back.
 */
#include "RecordsBackward.h"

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

}  // namespace

RecordsBackward::RecordsBackward(const ReadableFile& file, std::uint64_t from, std::uint64_t limit,
                                 std::size_t longestLine, std::size_t blockSize)
    : File(file), From(std::min(from, file.Size())), LongestLine(longestLine),
      BlockSize(std::max<std::size_t>(blockSize, 1)), Start(file.Size()), RecordsEnd_(From)
{
    // From is at most size, so the subtraction cannot wrap. With size 1000 and From 200, a limit
    // of 300 puts Floor at 700, and a limit of 5000 puts it at 200.
    const std::uint64_t size = file.Size();
    Floor = size - std::min<std::uint64_t>(limit, size - From);
}

bool RecordsBackward::ReadBlock()
{
    if (Start <= Floor)
        return false;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(BlockSize, Start - Floor));
    std::string block(wanted, '\0');
    // The range lies within the size taken at opening, so a short read means that the file has
    // shrunk.
    if (File.ReadAt(Start - wanted, {block.data(), wanted}) != wanted)
        throw DiskReadError();
    Start -= wanted;
    // Only the line being gathered is held: this stays as short as a line and a block.
    Pending.insert(0, block);
    return true;
}

std::optional<std::string> RecordsBackward::Previous()
{
    while (!Done) {
        const std::size_t lf = Pending.rfind('\n');
        if (!FoundEnd) {
            // What follows the last LF is being written.
            if (lf != std::string::npos) {
                // The offset just after the last LF: with Start 4096 and the LF at index 10, it is
                // 4107.
                RecordsEnd_ = Start + lf + 1;
                Pending.resize(lf);
                FoundEnd = true;
            } else {
                // Never given, so never kept, however long.
                Pending.clear();
                if (!ReadBlock()) {
                    Done = true;
                    ReachedStart_ = Start == From;
                }
            }
            continue;
        }
        if (lf != std::string::npos) {
            std::string line = Pending.substr(lf + 1);
            Pending.resize(lf);
            if (line.size() <= LongestLine && HoldsAByte(line))
                return WithoutCr(line);
            // A line that is too long ends the walk for good, while a blank one is merely skipped.
            if (line.size() > LongestLine)
                Done = true;
            continue;
        }
        // Checked before reading more, so that a line without an LF cannot make Pending grow block
        // after block.
        if (Pending.size() > LongestLine) {
            Done = true;
        } else if (!ReadBlock()) {
            // The text's first line is whole from its start; a line the limit cuts is not.
            Done = true;
            ReachedStart_ = Start == From;
            // Done is already set, so this first line is the last one given and the next call
            // returns none.
            if (ReachedStart_ && HoldsAByte(Pending)) {
                std::string line = WithoutCr(Pending);
                Pending.clear();
                return line;
            }
        }
    }
    return std::nullopt;
}

}  // namespace vov
