#pragma once

#include <chrono>

namespace vov {

// A wall-clock date and minute as the logger writes it; no time zone is involved.
using LogStamp = std::chrono::sys_time<std::chrono::minutes>;

}  // namespace vov
