#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vov {

// Where a stop of the logger that was told outlives the run that told it: the record that
// was the log's last when it was told, so that a later run neither tells it again nor
// forgets to tell that the logger writes again. Kept in the user's own state folder,
// never in the logger's.
class ToldStopFile final {
public:
    explicit ToldStopFile(std::filesystem::path file) : File(std::move(file)) {}

    // The record; none when nothing is kept or what is kept cannot be read.
    std::optional<std::string> Load() const;

    // Keeps `record`, or forgets what is kept. Throws StationError.
    void Save(const std::optional<std::string>& record) const;

private:
    std::filesystem::path File;
};

// The file for the station in `folder` with this identifier, in the user's state folder:
// $XDG_STATE_HOME/vov (~/.local/state/vov) on Linux and the BSDs, the local application
// data folder elsewhere (%LOCALAPPDATA%\VOV on Windows).
std::filesystem::path ToldStopPath(const std::filesystem::path& folder, const std::string& stationId);

}  // namespace vov
