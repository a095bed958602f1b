#include "FinalTarget.h"

#include <system_error>

#include "FileAccessError.h"

namespace vov {

namespace {

// As many links in a row as Linux follows before it gives up.
constexpr int MaxLinks = 40;

}  // namespace

std::filesystem::path FinalTarget(std::filesystem::path name)
{
    for (int links = 0; links < MaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) {
            return name;  // missing or unreadable too: creating the file says what is wrong
        }
        const std::filesystem::path to = std::filesystem::read_symlink(name, error);
        if (error) {
            throw FileAccessError(static_cast<unsigned long>(error.value()));
        }
        // An absolute `to` replaces the whole path.
        name = name.parent_path() / to;
    }
    // What the system's own open says of such a chain (ELOOP, ERROR_CANT_RESOLVE_FILENAME).
    throw StationError("File access error");
}

}  // namespace vov
