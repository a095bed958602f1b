// Any bytes as a month's log and the previous month's, read as the day window reads them:
// the day holds what its rules allow (points in the order of time, within the 24 hours,
// lines over numbers only), its records read backwards agree with reading one byte at a
// time, and what the logger appends, taken record by record, gives what a reading afresh
// gives, wherever the log was first read.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DayLines.h"
#include "DayReader.h"
#include "FuzzInput.h"
#include "MemoryFile.h"
#include "RecordsBackward.h"

namespace {

using namespace std::chrono_literals;
using vov::fuzz::Fail;
using Logs = std::map<std::chrono::year_month, std::string>;

constexpr std::chrono::year_month March = 2026y / std::chrono::March;
constexpr std::chrono::year_month April = 2026y / std::chrono::April;
// Eight sizes, so that three bits of the input index the table without a range check.
constexpr std::array<std::size_t, 8> BlockSizes{1, 2, 3, 7, 16, 100, 4096, 65536};

// Each LF ends a line; from the last one backwards, the lines that hold a byte other than CR
// and LF, their CRs dropped, up to one longer than `longest`.
std::vector<std::string> RecordsOneByteAtATime(std::string_view text, std::size_t longest)
{
    // A line is stored when its LF comes, so bytes after the last LF are not a record: "a\nb"
    // gives "a" alone.
    std::vector<std::string> lines;
    std::string line;
    for (const char byte : text) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += byte;
        }
    }
    std::vector<std::string> records;
    for (auto raw = lines.rbegin(); raw != lines.rend(); ++raw) {
        // The length counts the CRs, which are dropped later. A line that is too long ends the
        // search instead of being skipped: with `longest` 3, "ab\nabcd\nxy\n" gives just "xy",
        // although "ab" would fit.
        if (raw->size() > longest)
            break;
        std::string record;
        std::copy_if(raw->begin(), raw->end(), std::back_inserter(record), [](char byte) { return byte != '\r'; });
        if (!record.empty())
            records.push_back(record);
    }
    return records;
}

// The block size must not show in the result: the same text and limit have to give the same
// records, newest first, as the plain reading above.
void CheckRecordsBackward(std::string_view text, std::size_t longest, std::size_t blockSize)
{
    const vov::MemoryFile file{std::string(text)};
    vov::RecordsBackward backward(file, 0, text.size(), longest, blockSize);
    std::vector<std::string> records;
    while (std::optional<std::string> record = backward.Previous())
        records.push_back(*record);
    if (records != RecordsOneByteAtATime(text, longest))
        Fail("the records read backwards differ from reading one byte at a time");
}

vov::MonthLogOpener FromMemory(const Logs& logs)
{
    // The opener keeps a reference to the map, so the map must outlive the reader, and a log
    // changed in it is what the next open finds. A month without an entry gives a null pointer, as
    // a log that does not exist.
    return [&logs](std::chrono::year_month month) -> std::unique_ptr<vov::ReadableFile> {
        const auto log = logs.find(month);
        return log == logs.end() ? nullptr : std::make_unique<vov::MemoryFile>(log->second);
    };
}

bool SameValue(float a, float b)
{
    // A NaN is unequal even to itself, so two of them have to be matched explicitly; otherwise a
    // day with a gap would differ from its own copy.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Values are compared exactly, without a tolerance, since both days come from the same text.
// `Compared` may differ as long as no extreme was found.
bool SameExtreme(const vov::DayExtreme& a, const vov::DayExtreme& b)
{
    return a.Value == b.Value && a.Time == b.Time && a.Direction == b.Direction &&
           (a.Compared == b.Compared || !a.Found()) && a.At == b.At && SameValue(a.Drawn, b.Drawn);
}

// The numbers of points are compared first, as the loop below uses the indexes of `a` in `b` as
// well.
bool SameDay(const vov::StationDay& a, const vov::StationDay& b)
{
    const vov::DayExtremes& x = a.Extremes;
    const vov::DayExtremes& y = b.Extremes;
    if (a.Date != b.Date || a.Dated != b.Dated || a.End != b.End || a.Points.size() != b.Points.size())
        return false;
    if (!SameExtreme(x.TemperatureMin, y.TemperatureMin) || !SameExtreme(x.TemperatureMax, y.TemperatureMax) ||
        !SameExtreme(x.HumidityMin, y.HumidityMin) || !SameExtreme(x.HumidityMax, y.HumidityMax) ||
        !SameExtreme(x.PressureMin, y.PressureMin) || !SameExtreme(x.PressureMax, y.PressureMax) ||
        !SameExtreme(x.WindSpeedMax, y.WindSpeedMax) || !SameExtreme(x.Rain1hMax, y.Rain1hMax))
        return false;
    for (std::size_t i = 0; i < a.Points.size(); ++i) {
        if (a.Points[i].At != b.Points[i].At)
            return false;
        for (std::size_t q = 0; q < vov::DayQuantityCount; ++q)
            if (!SameValue(a.Points[i].Values[q], b.Points[i].Values[q]))
                return false;
    }
    return true;
}

void CheckDay(const vov::StationDay& day)
{
    if (day.Date.size() > 10)
        Fail("a date longer than ten bytes");
    // Two points at the same time pass; a step back in time fails.
    if (!std::is_sorted(day.Points.begin(), day.Points.end(),
                        [](const vov::DayPoint& a, const vov::DayPoint& b) { return a.At < b.At; }))
        Fail("points out of the order of time");
    for (const vov::DayPoint& point : day.Points) {
        // A day with points must have an End, and testing that first also guards the dereferences.
        // The lower bound holds for dated days alone and includes its limit: with End at 14:00, a
        // point at 14:00 the day before passes and an earlier one fails.
        if (!day.End || point.At > *day.End || (day.Dated && point.At < *day.End - 24h))
            Fail("a point outside the hours drawn");
    }
    const vov::DayLines lines = vov::JoinDayLines(day);
    for (std::size_t q = 0; q < vov::DayQuantityCount; ++q) {
        // The lowest index that the next line may start at. After a line over points 0 to 3 it is
        // 4, so a line from 3 fails and one from 4 passes.
        std::size_t next = 0;
        for (const vov::DayRun& run : lines.Runs[q]) {
            if (run.First < next || run.Last < run.First || run.Last >= day.Points.size())
                Fail("lines that overlap or leave the points");
            // The check above has already shown that these indexes lie within the points, and Fail
            // does not return.
            for (std::size_t i = run.First; i <= run.Last; ++i)
                if (!std::isfinite(day.Points[i].Values[q]))
                    Fail("a line through a value that is no number");
            next = run.Last + 1;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vov::fuzz::FuzzInput input(data, size);
    // Bits 0 to 2 give the length of the station identifier, bits 3 to 5 the block size, bit 6
    // whether there is a previous month, bit 7 the 1st instead of the 15th. 0xC6 thus means six
    // bytes of identifier, blocks of one byte, a previous month and 1 April.
    const std::uint8_t choices = input.Byte();
    const std::string stationId(input.Text(choices & 7u));
    // Two bytes give 0 to 65535, reduced below to the range needed. An input that has run out
    // gives zeros, so short inputs are valid too.
    const unsigned split = input.Byte() * 256u + input.Byte();
    const unsigned cut = input.Byte() * 256u + input.Byte();
    const std::string_view bytes = input.Rest();

    // The longest line allowed is 1 to 64 bytes, short enough for small inputs to go over it.
    CheckRecordsBackward(bytes, 1 + split % 64, BlockSizes[(choices >> 3) & 7u]);

    // The previous month's log, then the month's; on the 1st or the 15th of April.
    Logs logs;
    // The + 1 lets the previous month take all the bytes, leaving this month's log empty, and
    // keeps the divisor from being zero when there are no bytes.
    const std::size_t previousSize = (choices & 0x40u) != 0 ? split % (bytes.size() + 1) : 0;
    if (previousSize > 0)
        logs[March] = std::string(bytes.substr(0, previousSize));
    logs[April] = std::string(bytes.substr(previousSize));
    const std::chrono::year_month_day today = April / ((choices & 0x80u) != 0 ? 1d : 15d);
    try {
        vov::DayReader afresh(FromMemory(logs), stationId);
        afresh.ReadAfresh(today);
        CheckDay(afresh.Day());

        // `before` is a copy with April cut short, while `whole` refers to `logs`, so the cut does
        // not touch the full text. The cut may fall anywhere, in a header or in the middle of a
        // record, or leave nothing or everything.
        Logs before = logs;
        const std::string& whole = logs[April];
        before[April] = whole.substr(0, cut % (whole.size() + 1));
        vov::DayReader following(FromMemory(before), stationId);
        following.ReadAfresh(today);
        // The full log has to be in place before ReadAppended. The opener refers to `before`, so
        // the same reader then finds the longer log, as if the logger had written on.
        before[April] = whole;
        following.ReadAppended(today);
        if (!SameDay(following.Day(), afresh.Day()))
            Fail("the records appended give another day than a reading afresh");
    } catch (...) {
        // Reading memory has no I/O errors to excuse an exception. A broken expectation does not
        // come through here, since Fail aborts instead of throwing.
        Fail("an error from logs in memory");
    }
    return 0;
}
