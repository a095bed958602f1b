/*
 * Plays a bare client on a Unix stream socket, either sending bytes and collecting the reply or
 * connecting and staying mute. Both uses connect through one helper and close the descriptor it
 * gave them.
 */
#include "RawClient.h"

#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int Connect(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed structure and the byte held back from the copy keep the path null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

}  // namespace

std::string RawExchange(const std::string& channel, const std::string& bytes, std::chrono::milliseconds wait,
                        bool* connected)
{
    const int fd = Connect(channel);
    if (connected)
        *connected = fd >= 0;
    if (fd < 0)
        return {};
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE and by default end the
        // whole test process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;  // dropped while sending
        sent += static_cast<std::size_t>(n);
    }
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        // Slices of 20 ms let the deadline be checked while nothing arrives. A hang-up also wakes
        // poll, and recv then returns 0.
        if (::poll(&readable, 1, 20) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;  // closed
        received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return received;
}

SilentClient::SilentClient(const std::string& channel)
    : Handle(reinterpret_cast<void*>(static_cast<std::intptr_t>(Connect(channel))))
{
}

SilentClient::~SilentClient()
{
    if (Connected())
        ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(Handle)));
}

bool SilentClient::Connected() const
{
    // Descriptor 0 is valid, so a null Handle can mean connected; a failed Connect leaves -1.
    return reinterpret_cast<std::intptr_t>(Handle) >= 0;
}
