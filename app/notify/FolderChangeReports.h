#pragma once

#include <filesystem>

namespace vov {

// Whether the system reports the changes made to the files of `folder` whoever makes
// them. Not on a network share or a FUSE mount on Linux: the changes that another machine
// (or the program behind the mount) makes go unreported there. Elsewhere, as far as the
// system tells, yes: the watch finds out otherwise when a change goes unreported.
bool FolderReportsChanges(const std::filesystem::path& folder) noexcept;

}  // namespace vov
