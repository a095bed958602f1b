/*
 * Gets the station's identifier from the first line of a file in the given folder, and asks for it
 * only when that file does not exist yet. The answer is stored before it is returned, so a failed
 * write gives the caller no identifier.
 */
#include "StationId.h"

#include <system_error>
#include <vector>

#include "AtomicWrite.h"
#include "FirstLines.h"
#include "ReadOnlyFile.h"

namespace vov {

namespace {

// Missing or a folder (links followed) both mean "no configuration yet". Any other
// trouble is left to the open, which reports it.
bool HasConfigurationFile(const std::filesystem::path& file)
{
    // With an error code, status() reports trouble such as a refused access as another file type
    // instead of throwing, so the result is true.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    return status.type() != std::filesystem::file_type::not_found &&
           status.type() != std::filesystem::file_type::directory;
}

std::string ReadFirstLine(const std::filesystem::path& file)
{
    ReadOnlyFile reader(file);
    std::string line = std::move(ReadFirstLines(reader, 1).front());
    reader.Close();
    return line;
}

}  // namespace

std::string ReadStationId(const std::filesystem::path& folder, const StationIdPrompt& prompt)
{
    if (std::optional<std::string> existing = ReadExistingStationId(folder)) {
        return std::move(*existing);
    }
    std::string id = prompt();
    // An empty answer is written too; the file then exists, and later calls return its empty first
    // line without prompting.
    WriteFileAtomically(folder / StationIdFileName, id + "\r\n");
    return id;
}

std::optional<std::string> ReadExistingStationId(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / StationIdFileName;
    if (!HasConfigurationFile(file)) {
        return std::nullopt;
    }
    return ReadFirstLine(file);
}

}  // namespace vov
