// Any bytes as a monthly log, read with any station identifier: the reader gives readings
// or a StationError and nothing else, and its block-wise line readers agree with reading
// one byte at a time, whatever the block size. The same for the background watch's reader
// of the log's last records.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CellTexts.h"
#include "FirstLines.h"
#include "FuzzInput.h"
#include "LastLine.h"
#include "LastRecords.h"
#include "LoadReadings.h"
#include "LogTail.h"
#include "MemoryFile.h"
#include "StationError.h"
#include "StationReadings.h"

namespace {

using vov::fuzz::Fail;

// Sixteen sizes for four bits of the input. The smallest put block borders between neighbouring
// bytes, so that a CR LF pair, for example, is split.
constexpr std::array<std::size_t, 16> BlockSizes{1,  2,  3,  4,   5,   7,    8,    13,
                                                 16, 31, 64, 100, 256, 1000, 4096, 65536};

// Lines end at LF, CR or CR LF; byte 26 ends the text.
std::vector<std::string> FirstLinesOneByteAtATime(std::string_view bytes, std::size_t count)
{
    // There are `count` entries in the result whatever the text holds, and lines not reached stay
    // empty: "a\r\nb" with 3 gives "a", "b" and "".
    std::vector<std::string> lines(count);
    std::size_t line = 0;
    for (std::size_t at = 0; at < bytes.size() && line < count; ++at) {
        const char byte = bytes[at];
        if (byte == '\x1A') {
            break;
        }
        if (byte == '\r' || byte == '\n') {
            ++line;
            // The LF of a CR LF is skipped here, or the pair would count as two line ends and give
            // an empty line in between.
            if (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
                ++at;
            }
        } else {
            lines[line] += byte;
        }
    }
    return lines;
}

// From the end: LF ends the scan once the line holds a byte, CRs are dropped.
std::string LastLineOneByteAtATime(std::string_view bytes)
{
    std::string reversed;
    // The test comes before the decrement, so the scan runs from the last byte down to index 0 and
    // does nothing on an empty text.
    for (std::size_t at = bytes.size(); at-- > 0;) {
        const char byte = bytes[at];
        if (byte == '\n') {
            // LFs met before any byte was kept are passed over: "a\n\r\n" gives "a". A last line
            // without an LF counts here, unlike in the records below.
            if (!reversed.empty()) {
                break;
            }
        } else if (byte != '\r') {
            reversed += byte;
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

// Each LF ends a line; the lines holding a byte other than CR and LF are records, their CRs
// dropped; the last `count` of them.
std::vector<std::string> LastRecordsOneByteAtATime(std::string_view text, std::size_t count)
{
    // A record is stored at its LF, so a line still being written is left out: "a\n\nb\nc" gives
    // "a" and "b".
    std::vector<std::string> records;
    std::string line;
    for (const char byte : text) {
        if (byte == '\n') {
            if (!line.empty()) {
                records.push_back(line);
            }
            line.clear();
        } else if (byte != '\r') {
            line += byte;
        }
    }
    if (records.size() > count) {
        // The oldest go, and the rest stay in the order of the file.
        records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(count));
    }
    return records;
}

std::string TimeOf(std::string_view line)
{
    // string_view::substr throws when it starts past the end, hence the test. "2026-03-31 14:05"
    // gives "14h05", a line of 12 bytes one character and "h", an empty line just "h".
    const auto bytes = [line](std::size_t at) { return at < line.size() ? line.substr(at, 2) : ""; };
    return std::string(bytes(11)) + "h" + std::string(bytes(14));
}

bool HasSpace(const std::string& text)
{
    return text.find(' ') != std::string::npos;
}

bool IsTrendArrow(const std::string& text)
{
    static const std::array<std::string, 5> arrows{"(\xE2\x86\x91)", "(\xE2\x86\x97)", "(\xE2\x89\x88)",
                                                   "(\xE2\x86\x98)", "(\xE2\x86\x93)"};
    return std::find(arrows.begin(), arrows.end(), text) != arrows.end();
}

// Runs the block-wise readers over one log with one block size and compares them with the plain
// readings above.
void CheckLineReaders(std::string_view log, std::size_t blockSize)
{
    const vov::MemoryFile file{std::string(log)};
    if (vov::ReadFirstLines(file, 3, blockSize) != FirstLinesOneByteAtATime(log, 3)) {
        Fail("ReadFirstLines differs from reading one byte at a time");
    }
    if (vov::ReadLastLine(file, blockSize) != LastLineOneByteAtATime(log)) {
        Fail("ReadLastLine differs from reading one byte at a time");
    }
    // End is where the records start. It is checked first, because the subtraction and the substr
    // below need it to lie within the log.
    const vov::LeadingLines header = vov::ReadLeadingLines(file, 3, blockSize);
    if (header.End > log.size()) {
        Fail("the headers end past the file");
    }
    // The reader is given a limit on how far it searches, and the plain reading has none. They are
    // compared when all the records fit within the limit, where the two must agree.
    if (log.size() - header.End <= vov::RecordSearchLimit &&
        vov::ReadLastRecords(file, header.End, 3, vov::RecordSearchLimit, blockSize) !=
            LastRecordsOneByteAtATime(log.substr(static_cast<std::size_t>(header.End)), 3)) {
        Fail("ReadLastRecords differs from reading one byte at a time");
    }
}

// Unlike LoadReadings below, the tail may not throw on any content, not even a conversion error.
// It must also report the size of the whole log, not of the part it read.
void CheckTail(std::string_view log, std::string_view stationId)
{
    try {
        const vov::LogTail tail = vov::ReadLogTail(vov::MemoryFile(std::string(log)), stationId);
        if (tail.Records.size() > vov::TailRecordCount || tail.Size != log.size()) {
            Fail("a tail with too many records or the wrong size");
        }
        for (const vov::StationReadings& record : tail.Records) {
            if (record.TransmitterCount < 0 || record.TransmitterCount > vov::MaxTransmitters) {
                Fail("transmitter count out of range in the tail");
            }
        }
    } catch (...) {
        Fail("the tail of bytes in memory could not be read");
    }
}

void CheckReadings(const vov::StationReadings& readings, std::string_view lastLine)
{
    // Checked before the loop below, which uses the count to index the statuses.
    if (readings.TransmitterCount < 0 || readings.TransmitterCount > vov::MaxTransmitters) {
        Fail("transmitter count out of range");
    }
    for (const std::string* value : {&readings.Temperature, &readings.Humidity, &readings.Rain1h,
                                     &readings.WindSpeed, &readings.WindDirection, &readings.Pressure}) {
        if (HasSpace(*value)) {
            Fail("a value kept a space");
        }
    }
    for (int k = 0; k < readings.TransmitterCount; ++k) {
        if (HasSpace(readings.BatteryStatus[k]) || HasSpace(readings.ReceptionStatus[k])) {
            Fail("a status kept a space");
        }
    }
    // An empty trend is allowed; anything else must be one of the five arrows.
    if (!readings.PressureTrend.empty() && !IsTrendArrow(readings.PressureTrend)) {
        Fail("the trend is no arrow");
    }
    // The time is expected even from a last line that is short or garbled, by the same byte
    // positions.
    if (readings.Time != TimeOf(lastLine)) {
        Fail("the time is not bytes 12-13 and 15-16 of the last line");
    }
}

// Accepts the two messages a conversion may give. The text quoted in the second is not compared,
// just its frame.
bool IsConversionMessage(std::string_view message)
{
    return message == "Invalid floating point operation" ||
           (message.size() >= 2 && message.front() == '"' && message.ends_with("\" is an invalid float"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vov::fuzz::FuzzInput input(data, size);
    // Bits 0 to 2 give the length of the station identifier, bits 3 to 6 the block size, bit 7 a
    // second log cut to half. A seed starting with 0x06 has an identifier of six bytes, blocks of
    // one byte and the same log at both opens.
    const std::uint8_t choices = input.Byte();
    const std::string_view stationId = input.Text(choices & 7u);
    const std::string_view log = input.Rest();
    // The logger may replace the file between the reader's two opens.
    const std::string_view secondLog = (choices & 0x80u) != 0 ? log.substr(0, log.size() / 2) : log;

    CheckLineReaders(log, BlockSizes[(choices >> 3) & 15u]);
    CheckTail(log, stationId);

    int opened = 0;
    const vov::LogOpener open = [&]() -> std::unique_ptr<vov::ReadableFile> {
        // The first open gets the whole log, later ones the second log. The counter also serves
        // the check after the reading.
        return std::make_unique<vov::MemoryFile>(std::string(opened++ == 0 ? log : secondLog));
    };
    vov::StationReadings readings;
    try {
        vov::LoadReadings(open, stationId, readings);
        // The last line comes from the second log, since the reader is expected to take it from
        // its second open. With the halved log, a line of the first would give a wrong time.
        CheckReadings(readings, LastLineOneByteAtATime(secondLog));
    } catch (const vov::StationError& error) {
        if (!IsConversionMessage(error.what())) {
            Fail("an error other than a conversion error from bytes in memory");
        }
    }
    // Reached after a conversion error too, so the reader must have opened the log twice even
    // then.
    if (opened != 2) {
        Fail("the log was not opened twice");
    }
    // What the window and vov-readings then make of it, whatever it holds.
    for (int row = 0; row < vov::GridRowCount; ++row) {
        // The words are thrown away: what is tested is that making them neither crashes nor
        // throws, also with readings left by a failed load.
        static_cast<void>(vov::RowWords(readings, row, vov::Language::French));
    }
    return 0;
}
