#pragma once

#include <chrono>
#include <string_view>

namespace vov {

// What a later start and the station's VOV say on a socket or a pipe. The start sends the
// request; the VOV reads exactly that many bytes, never more, and when they are the request
// and it is going to show itself, it sends the answer; otherwise it closes the connection
// without a word. Whatever a client sends after the request is never read.
inline constexpr std::string_view ShowRequest = "VOV show\n";
inline constexpr std::string_view ShowAnswerText = "VOV shown\n";

// How long the VOV waits for a client's request before it drops the client.
inline constexpr std::chrono::milliseconds ClientPatience{3000};

// Clients served at once: more wait (a pipe) or are dropped and ask again (a socket).
inline constexpr int MaxClients = 8;

}  // namespace vov
