#pragma once

#include <filesystem>

namespace vov {

// Where a write to `name` lands: the end of its chain of symbolic links, each followed as
// the system follows it (a relative one from the link's own folder), which need not exist
// yet; or `name` itself when it is no link. Renaming a new file over a link would replace
// the link, so the atomic write renames over this instead.
// Where the standard library sees no links (libstdc++ on Windows), `name` itself.
// Throws StationError when a link cannot be read or the chain never ends.
std::filesystem::path FinalTarget(std::filesystem::path name);

}  // namespace vov
