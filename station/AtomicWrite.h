#pragma once

#include <filesystem>
#include <string_view>

namespace vov {

// Replaces `target` with a file holding exactly `bytes`: they go to a new file beside it
// first, which is then renamed into place, so a failure never leaves a partial file.
// A symbolic link is written through: the file at the end of its chain of links gets the
// bytes, created when missing, and the links stay (see FinalTarget.h); a link to a folder
// fails as a folder does.
// Throws StationError; the temporary file is removed on failure.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vov
