#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vov {

inline constexpr const char* StationIdFileName = "ConfigConsole.txt";

// Asks the user for the identifier; returns the empty text when cancelled or closed.
using StationIdPrompt = std::function<std::string()>;

// The identifier kept in folder/ConfigConsole.txt. When the file is missing (or is a
// folder), asks `prompt` once and writes the answer followed by CR LF, atomically; a link
// to a file not created yet counts as missing and gets that file written.
// Throws StationError on any input/output failure.
std::string ReadStationId(const std::filesystem::path& folder, const StationIdPrompt& prompt);

// The first line of folder/ConfigConsole.txt, or nothing when the file is missing
// (or is a folder). Never prompts, never writes. Throws StationError when it cannot be read.
std::optional<std::string> ReadExistingStationId(const std::filesystem::path& folder);

}  // namespace vov
