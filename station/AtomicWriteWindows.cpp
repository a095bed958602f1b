/*
 * Writes the bytes to a temporary file beside the final target, flushes and closes it, then moves
 * it over the target. Until that move the old file is untouched, and a failure on the way deletes
 * the temporary file and passes the exception on.
 */
#include "AtomicWrite.h"

#include <algorithm>
#include <string>
#include <windows.h>

#include "FileAccessError.h"
#include "FinalTarget.h"

namespace vov {

namespace {

constexpr int MaxNameAttempts = 100;

// A new file beside `target`, with a name no other file has.
HANDLE CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    for (int attempt = 0;; ++attempt) {
        temporary = target;
        temporary +=
            L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".tmp";
        // CREATE_NEW tests and takes the name in one step, so two writers cannot get the same
        // file.
        const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        const DWORD error = ::GetLastError();
        // Only a name already taken is worth another attempt; the hundredth collision is thrown
        // like any other error.
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt + 1 == MaxNameAttempts) {
            throw FileAccessError(error);
        }
    }
}

void WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so larger content goes out in pieces of at most 1 GiB.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD written = 0;
        // A write of 0 bytes counts as failure, as the loop would otherwise never end.
        if (!::WriteFile(file, bytes.data(), wanted, &written, nullptr) || written == 0) {
            throw DiskWriteError();
        }
        bytes.remove_prefix(written);
    }
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    const std::filesystem::path destination = FinalTarget(target);
    std::filesystem::path temporary;
    // Outside the try: if this throws, there is no temporary file to remove.
    HANDLE file = CreateTemporary(destination, temporary);
    try {
        WriteAll(file, bytes);
        if (!::FlushFileBuffers(file)) {
            throw DiskWriteError();
        }
        const BOOL closed = ::CloseHandle(file);
        // Set before the result is checked, so that the handler below does not close the handle
        // twice.
        file = INVALID_HANDLE_VALUE;
        if (!closed) {
            throw DiskWriteError();
        }
        // The file must be closed by now: it was opened without sharing, which would make the move
        // fail.
        if (!::MoveFileExW(temporary.c_str(), destination.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throw FileAccessError(::GetLastError());
        }
    } catch (...) {
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
        }
        ::DeleteFileW(temporary.c_str());
        throw;
    }
}

}  // namespace vov
