#pragma once

#include <chrono>
#include <string>

// A client of a station's socket (a named pipe on Windows) that is no VOV: it connects to
// `channel`, sends `bytes` (as much of them as the other end takes), waits until the other
// end closes or `wait` has passed, and returns what it received. `connected` tells whether
// it got in at all.
std::string RawExchange(const std::string& channel, const std::string& bytes, std::chrono::milliseconds wait,
                        bool* connected = nullptr);

// A client that connects and says nothing for as long as it lives.
class SilentClient {
public:
    explicit SilentClient(const std::string& channel);
    ~SilentClient();
    SilentClient(const SilentClient&) = delete;
    SilentClient& operator=(const SilentClient&) = delete;

    bool Connected() const;

private:
    void* Handle;  // a file descriptor or a HANDLE
};
