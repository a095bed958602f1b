#pragma once

#include <string>

namespace vov {

// The string form of the SID of the user this process runs as ("S-1-5-21-..."); empty when
// the system does not tell.
std::wstring CurrentUserSid();

// The SID of the owner of the kernel object behind `handle` (a mutex, a shared memory, a
// pipe), as its creator set it; empty when the system does not tell. The handle needs
// READ_CONTROL access.
std::wstring ObjectOwnerSid(void* handle);

}  // namespace vov
