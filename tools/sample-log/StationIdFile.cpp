/*
 * Writes the station identifier file when it is missing, or else compares its first line with the
 * identifier and leaves it alone.
 */
#include "StationIdFile.h"

#include <fstream>
#include <stdexcept>

namespace vov {

namespace {

// The first line as the widget reads it: up to CR, LF or Ctrl-Z.
std::string FirstLine(const std::filesystem::path& path)
{
    // Binary mode keeps CR and Ctrl-Z visible to the loop on every platform.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (char c; in.get(c) && c != '\r' && c != '\n' && c != '\x1a';) {
        line += c;
    }
    return line;
}

}  // namespace

std::filesystem::path StationIdFilePath(const std::filesystem::path& folder)
{
    return folder / "ConfigConsole.txt";
}

StationIdFileState EnsureStationIdFile(const std::filesystem::path& folder, const std::string& stationId)
{
    const std::filesystem::path path = StationIdFilePath(folder);
    if (std::filesystem::exists(path)) {
        return FirstLine(path) == stationId ? StationIdFileState::Kept : StationIdFileState::KeptOther;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << stationId << "\r\n";
    // Closing before the test flushes the buffer, so an error that shows up only then, such as a
    // full disk, still throws.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return StationIdFileState::Written;
}

}  // namespace vov
