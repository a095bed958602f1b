/*
 * Implements ReadOnlyFile with Win32 calls on a single handle, held as an integer in handle_. The
 * constructor checks the handle and records size and write time once; ReadAt then reads at
 * explicit positions, and either Close or the destructor releases the handle, as open_ tells.
 */
#include "ReadOnlyFile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <windows.h>

#include "FileAccessError.h"
#include "WindowsFileTime.h"

namespace vov {

namespace {

HANDLE Native(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
{
    // Full sharing: the logger must be able to keep appending while we read.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw FileAccessError(::GetLastError());
    }
    // From here to the end of the constructor, each failure closes the handle by hand: the
    // destructor does not run for an object whose constructor throws.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        // A device name such as CON or a pipe, not a file on disk.
        ::CloseHandle(file);
        throw StationError("Access denied");
    }
    LARGE_INTEGER size{};
    FILETIME lastWrite{};
    if (!::GetFileSizeEx(file, &size) || !::GetFileTime(file, nullptr, nullptr, &lastWrite)) {
        ::CloseHandle(file);
        throw DiskReadError();
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    lastWrite_ = FromFileTime(lastWrite);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (open_) {
        ::CloseHandle(Native(handle_));
    }
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<char> buffer) const
{
    std::size_t total = 0;
    while (total < buffer.size()) {
        const std::uint64_t position = offset + total;
        // The position travels with each read, split into two 32-bit halves: 5 GiB gives
        // OffsetHigh 1 and Offset 0x40000000.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        // ReadFile takes a 32-bit length, so a larger buffer is filled in steps of at most 1 GiB.
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(buffer.size() - total, std::size_t{1} << 30));
        DWORD count = 0;
        if (!::ReadFile(Native(handle_), buffer.data() + total, wanted, &count, &at)) {
            // With an OVERLAPPED position, a read starting at the end of the file fails with this
            // code instead of giving zero bytes.
            if (::GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            throw DiskReadError();
        }
        if (count == 0) {
            break;
        }
        total += count;
    }
    return total;
}

void ReadOnlyFile::Close()
{
    // Cleared before the call, so that the destructor does not close the handle again if this
    // throws.
    open_ = false;
    if (!::CloseHandle(Native(handle_))) {
        throw DiskReadError();
    }
}

}  // namespace vov
