#pragma once

#include <string>

namespace vov {

// The string form of the SID of the user that the process `processId` runs as ("S-1-5-21-...");
// empty when the system does not tell (the process is gone, or belongs to a user whose
// processes this one may not query).
std::wstring ProcessUserSid(unsigned long processId);

// The same for this process.
std::wstring CurrentUserSid();

}  // namespace vov
