/*
 * Takes records from a RecordsBackward, newest first, until there are enough or it has no more,
 * then reverses them.
 */
#include "LastRecords.h"

#include <algorithm>
#include <optional>

#include "RecordsBackward.h"

namespace vov {

std::vector<std::string> ReadLastRecords(const ReadableFile& file, std::uint64_t from, std::size_t count,
                                         std::size_t limit, std::size_t blockSize)
{
    std::vector<std::string> records;
    RecordsBackward backward(file, from, limit, limit, blockSize);
    while (records.size() < count) {
        std::optional<std::string> record = backward.Previous();
        // Running out early is no error: the caller gets the records found, perhaps none.
        if (!record)
            break;
        records.push_back(std::move(*record));
    }
    std::reverse(records.begin(), records.end());
    return records;
}

}  // namespace vov
