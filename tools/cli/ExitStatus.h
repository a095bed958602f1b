#pragma once

namespace vov {

// What the tools return to the shell; scripts tell a bad call from a bad file by it.
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1,  // the files could not be read or written
    ExitUsage = 2,    // the command line or the missing identifier
};

}  // namespace vov
