#pragma once

#include <filesystem>
#include <string>

namespace vov {

enum class StationIdFileState {
    Written,    // the file was missing and now holds the identifier
    Kept,       // the file exists and names the same identifier
    KeptOther,  // the file exists and names another identifier: the log will not match it
};

// Makes sure folder/ConfigConsole.txt exists, writing `stationId` followed by CR LF when it
// does not. An existing file is never replaced: the user may have typed it.
// Throws std::runtime_error when the file cannot be written.
StationIdFileState EnsureStationIdFile(const std::filesystem::path& folder, const std::string& stationId);

// folder/ConfigConsole.txt
std::filesystem::path StationIdFilePath(const std::filesystem::path& folder);

}  // namespace vov
