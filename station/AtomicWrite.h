#pragma once

#include <filesystem>
#include <string_view>

namespace vov {

// Replaces `target` with a file holding exactly `bytes`: they go to a new file beside it
// first, which is then renamed into place, so a failure never leaves a partial file.
// Throws StationError; the temporary file is removed on failure.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vov
