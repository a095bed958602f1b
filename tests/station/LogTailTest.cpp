// The end of a log as the background watch reads it: the last records after the headers,
// whole lines only, at a cost bounded whatever the file; and the month it comes from.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "LastRecords.h"
#include "LoadReadings.h"
#include "LogTail.h"
#include "MemoryFile.h"
#include "ReadOnlyFile.h"
#include "StationError.h"
#include "TempFolder.h"

namespace vov {
namespace {

using namespace std::chrono_literals;

// Small blocks put every break of these short texts on a block boundary somewhere.
const auto BlockSizes =
    testing::Values(std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, DefaultReadBlock);

struct RecordsCase {
    std::string text;  // after the headers
    std::vector<std::string> records;
};

// Shows the escaped text in a failure message, so that the kinds of line break can be told apart.
void PrintTo(const RecordsCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.text);
}

class LastRecordsTest : public testing::TestWithParam<std::tuple<RecordsCase, std::size_t>> {};

TEST_P(LastRecordsTest, TakeTheLastWholeLinesAfterTheHeaders)
{
    const auto& [c, blockSize] = GetParam();
    // Twelve bytes, three lines of four. Their length is passed as the offset where the records
    // start, so no header may turn up in a result even when fewer than three records follow.
    const std::string headers = "h1\r\nh2\r\nh3\r\n";
    const MemoryFile file(headers + c.text);
    EXPECT_EQ(ReadLastRecords(file, headers.size(), 3, RecordSearchLimit, blockSize), c.records);
}

// At most the last three records are expected, oldest first. A line counts once its LF is there:
// in "c\r\nd\r" the CR alone does not finish "d".
const RecordsCase RecordsCases[] = {
    {"a\r\nb\r\nc\r\nd\r\n", {"b", "c", "d"}},
    {"a\nb\nc\n", {"a", "b", "c"}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"", {}},
    // The logger is writing the last line: not a record yet.
    {"a\r\nb\r\nc\r\nd", {"a", "b", "c"}},
    {"a\r\nb\r\nc\r\nd\r", {"a", "b", "c"}},
    {"a", {}},
    // Blank lines are no records; CRs inside a line are dropped.
    {"a\r\n\r\nb\r\n\n\r\r\nc\r\n\r\n", {"a", "b", "c"}},
    {"a\rx\r\nb\r\n", {"ax", "b"}},
    {" \r\n", {" "}},
};

INSTANTIATE_TEST_SUITE_P(Texts, LastRecordsTest, testing::Combine(testing::ValuesIn(RecordsCases), BlockSizes));

TEST(LastRecords, NeverTakeAHeaderForARecord)
{
    const MemoryFile file("h1\r\nh2\r\nh3\r\nr1\r\n");
    // Offset 12 is just after the headers, 16 is the end of the file and 99 lies beyond it. The
    // last two give no records rather than an error.
    EXPECT_EQ(ReadLastRecords(file, 12, 3), std::vector<std::string>{"r1"});
    EXPECT_EQ(ReadLastRecords(file, 16, 3), std::vector<std::string>{});
    EXPECT_EQ(ReadLastRecords(file, 99, 3), std::vector<std::string>{});
}

TEST(LastRecords, LookNoFurtherBackThanTheLimit)
{
    const std::string longLine(100, 'x');
    // The file has 113 bytes, so the last 20 start at byte 93: ten x and their CR LF, then the
    // eight bytes of r1 and r2. A limit of 200 reaches back past the headers' end at byte 3, and
    // the long line is whole again.
    const MemoryFile file("h\r\n" + longLine + "\r\nr1\r\nr2\r\n");
    // The long line starts before the last 20 bytes: it is not whole there.
    EXPECT_EQ(ReadLastRecords(file, 3, 3, 20, 4), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(ReadLastRecords(file, 3, 3, 200, 4), (std::vector<std::string>{longLine, "r1", "r2"}));
}

// Reads what it is asked for and counts it.
class CountingFile final : public ReadableFile {
public:
    explicit CountingFile(std::uint64_t size) : size_(size) {}
    std::uint64_t Size() const override { return size_; }
    FileTime LastWrite() const override { return {}; }
    std::size_t ReadAt(std::uint64_t offset, std::span<char> buffer) const override
    {
        // The minimum is taken in 64 bits before narrowing, since the rest of a huge file may not
        // fit a size_t. The offset must not be beyond the size, or the unsigned difference would
        // wrap.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size_ - offset));
        std::fill_n(buffer.data(), count, 'x');  // one endless line
        Read += count;
        return count;
    }
    void Close() override {}
    // Mutable because ReadAt is const in the interface, and public for the test to compare.
    mutable std::uint64_t Read = 0;

private:
    std::uint64_t size_;
};

TEST(LastRecords, CostTheSameWhateverTheFileHolds)
{
    // Claims 2^40 bytes without storing them; ReadAt makes up the content on request.
    CountingFile huge(std::uint64_t{1} << 40);
    EXPECT_EQ(ReadLastRecords(huge, 0, 3), std::vector<std::string>{});
    // An exact count, not an upper bound: reading a byte twice would fail here as much as
    // searching too far.
    EXPECT_EQ(huge.Read, RecordSearchLimit);
}

TEST(LastRecords, TellAFileThatShrinksWhileRead)
{
    // Says it holds 100 bytes, has 10.
    class Shrunk final : public ReadableFile {
    public:
        std::uint64_t Size() const override { return 100; }
        FileTime LastWrite() const override { return {}; }
        // Gives one byte at a time below offset 10 and none from there on, whatever Size says. The
        // reader has to report the missing bytes instead of asking for them forever.
        std::size_t ReadAt(std::uint64_t offset, std::span<char>) const override { return offset < 10 ? 1 : 0; }
        void Close() override {}
    } shrunk;
    EXPECT_THROW(ReadLastRecords(shrunk, 0, 3), StationError);
}

class LeadingLinesEndTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LeadingLinesEndTest, IsWhereTheTextAfterTheHeadersStarts)
{
    const std::size_t blockSize = GetParam();
    // End counts the bytes of the breaks too: "a\rb\rc\r\n" is 2 + 2 + 3 = 7, with the last CR LF
    // taken whole. After byte 26 it is the size of the file, 8 in that row, which leaves no bytes
    // to search for records.
    const std::tuple<std::string, std::uint64_t> cases[] = {
        {"a\r\nb\r\nc\r\nd", 9},
        {"a\nb\nc\nd", 6},
        {"a\rb\rc\rd", 6},
        {"a\rb\rc\r\nd", 7},
        {"a\nb\nc\n", 6},
        {"a\nb\nc", 5},       // the text ends first
        {"a\x1A\nb\nc\nd", 8},  // ends at byte 26: nothing after it is text
        {"", 0},
    };
    for (const auto& [text, end] : cases) {
        EXPECT_EQ(ReadLeadingLines(MemoryFile(text), 3, blockSize).End, end) << testing::PrintToString(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, LeadingLinesEndTest, BlockSizes);

// The log of common.sh's tests: station 123456, barometer, two transmitters.
std::string Headers()
{
    return "Date;Temp;123456 Hum;x;BARO;Trend;r1;trans 1;r2;trans 2\r\nunits\r\n"
           ";;;;;;recep 1;trans 1;recep 2;trans 2\r\n";
}

// `transmitters` fills the last four of the ten columns: reception and battery of the first
// transmitter, then of the second. The order has to match the header lines above.
std::string Record(const std::string& time, const std::string& transmitters)
{
    return "2026-03-14 " + time + ";21.5;87;x;1013.2;0.8;" + transmitters + "\r\n";
}

TEST(LogTail, ReadsTheTimesAndTheTransmittersOfTheLastRecords)
{
    const FileTime written = std::chrono::system_clock::time_point{1'800'000'000s};
    // Four whole records and one still being written. The last three whole ones are 09:05, 09:10
    // and 09:15, so 09:00 drops out and the unfinished 09:2 is ignored.
    const std::string text = Headers() + Record("09:00", "0;0;0;0") + Record("09:05", "1;0;2;1") +
                             Record("09:10", "0;1;1;0") + Record("09:15", "2;1;0;0") + "2026-03-14 09:2";
    const MemoryFile file(text, written);
    const LogTail tail = ReadLogTail(file, "123456");
    EXPECT_EQ(tail.LastWrite, written);
    // The size covers all bytes, the unfinished line included.
    EXPECT_EQ(tail.Size, text.size());
    // Asserted, because the lines below index into the records.
    ASSERT_EQ(tail.Records.size(), 3u);
    EXPECT_EQ(tail.Records[0].Time, "09h05");
    EXPECT_EQ(tail.Records[2].Time, "09h15");
    ASSERT_EQ(tail.Records[2].TransmitterCount, 2);
    EXPECT_EQ(tail.Records[2].ReceptionStatus[0], "2");
    EXPECT_EQ(tail.Records[2].BatteryStatus[0], "1");
    EXPECT_EQ(tail.Records[2].ReceptionStatus[1], "0");
    EXPECT_EQ(tail.Records[1].BatteryStatus[0], "1");
    // The record as it stands in the file, without its line break.
    EXPECT_EQ(tail.LastRecord, "2026-03-14 09:15;21.5;87;x;1013.2;0.8;2;1;0;0");
}

TEST(LogTail, OfALogWithItsHeadersOnlyHasNoRecord)
{
    // Besides complete headers: a file cut in its second line, an empty one, and one where byte 26
    // ends the text, so that the "b" after it is no record.
    for (const std::string& text : {Headers(), std::string("a\r\nb\r"), std::string(), std::string("a\x1A\r\nb\r\n")}) {
        const LogTail tail = ReadLogTail(MemoryFile(text), "123456");
        EXPECT_TRUE(tail.Records.empty()) << testing::PrintToString(text);
        EXPECT_EQ(tail.LastRecord, "");
    }
}

TEST(StationTail, IsTheMonthsLogOrLastMonthsUntilItExists)
{
    test::TempFolder folder;
    constexpr std::chrono::year_month_day March1{2026y, std::chrono::March, 1d};
    folder.Write("VOV_2026-02.txt", Headers() + Record("23:55", "0;0;0;0"));
    LogTail tail = ReadStationTail(folder.Path(), March1, "123456");
    EXPECT_FALSE(tail.CurrentMonth);
    EXPECT_EQ(tail.File, folder.Path() / "VOV_2026-02.txt");
    ASSERT_EQ(tail.Records.size(), 1u);
    EXPECT_EQ(tail.Records[0].Time, "23h55");

    // Once the month's own file exists it is chosen, even with no record in it yet; February's
    // record is not used instead.
    folder.Write("VOV_2026-03.txt", Headers());
    tail = ReadStationTail(folder.Path(), March1, "123456");
    EXPECT_TRUE(tail.CurrentMonth);
    EXPECT_EQ(tail.File, folder.Path() / "VOV_2026-03.txt");
    EXPECT_TRUE(tail.Records.empty());

    // January's comes before the year's first month.
    folder.Write("VOV_2025-12.txt", Headers() + Record("23:50", "0;0;0;0"));
    tail = ReadStationTail(folder.Path(), {2026y, std::chrono::January, 1d}, "123456");
    EXPECT_EQ(tail.File, folder.Path() / "VOV_2025-12.txt");

    // The search goes back one month and no further: neither June nor May has a file, and March's
    // is not taken.
    EXPECT_THROW(ReadStationTail(folder.Path(), {2026y, std::chrono::June, 1d}, "123456"), StationError);
}

}  // namespace
}  // namespace vov
