/*
 * Plays a bare client on a named pipe, opened for overlapped I/O so that a read or write can be
 * given up after a time limit. An exchange writes first, then reads until a transfer moves
 * nothing, be it for a closed pipe, an error or a timeout.
 */
#include "RawClient.h"

#include <windows.h>

namespace {

HANDLE Connect(const std::string& name)
{
    const std::wstring wide(name.begin(), name.end());  // pipe names here are ASCII
    for (int attempt = 0; attempt < 50; ++attempt) {
        const HANDLE pipe = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OVERLAPPED, nullptr);
        // Only a pipe whose instances are all busy is tried again; other errors, such as a missing
        // pipe, return at once. 50 tries with waits of up to 100 ms give about 5 seconds.
        if (pipe != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_PIPE_BUSY)
            return pipe;
        ::WaitNamedPipeW(wide.c_str(), 100);
    }
    return INVALID_HANDLE_VALUE;
}

// One overlapped operation, waited for at most `wait`; the bytes it moved.
DWORD Transfer(HANDLE pipe, bool write, void* buffer, DWORD size, DWORD wait)
{
    OVERLAPPED overlapped{};
    overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const BOOL started = write ? ::WriteFile(pipe, buffer, size, nullptr, &overlapped)
                               : ::ReadFile(pipe, buffer, size, nullptr, &overlapped);
    DWORD moved = 0;
    if (started || ::GetLastError() == ERROR_IO_PENDING) {
        if (::WaitForSingleObject(overlapped.hEvent, wait) != WAIT_OBJECT_0)
            ::CancelIoEx(pipe, &overlapped);
        // Waits for the end even after a cancel, because the system may use the buffer and the
        // OVERLAPPED on this stack until then. Bytes of a transfer that finished just before the
        // cancel still count.
        if (!::GetOverlappedResult(pipe, &overlapped, &moved, TRUE))
            moved = 0;
    }
    ::CloseHandle(overlapped.hEvent);
    return moved;
}

}  // namespace

std::string RawExchange(const std::string& channel, const std::string& bytes, std::chrono::milliseconds wait,
                        bool* connected)
{
    const HANDLE pipe = Connect(channel);
    if (connected)
        *connected = pipe != INVALID_HANDLE_VALUE;
    if (pipe == INVALID_HANDLE_VALUE)
        return {};
    const DWORD patience = static_cast<DWORD>(wait.count());
    std::string rest = bytes;
    while (!rest.empty()) {
        const DWORD moved = Transfer(pipe, true, rest.data(), static_cast<DWORD>(rest.size()), patience);
        if (moved == 0)
            break;  // dropped while sending
        // A write may be partial: if 4 of 10 bytes moved, the last 6 go next.
        rest.erase(0, moved);
    }
    std::string received;
    char buffer[256];
    while (const DWORD got = Transfer(pipe, false, buffer, sizeof buffer, patience))
        received.append(buffer, got);
    ::CloseHandle(pipe);
    return received;
}

SilentClient::SilentClient(const std::string& channel) : Handle(Connect(channel)) {}

SilentClient::~SilentClient()
{
    if (Connected())
        ::CloseHandle(Handle);
}

bool SilentClient::Connected() const
{
    return Handle != INVALID_HANDLE_VALUE;
}
