/*
 * Prints the broken expectation on stderr, then aborts, so the calling check never goes on.
 */
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"

namespace vov::fuzz {

void Fail(const char* what)
{
    std::fprintf(stderr, "expectation broken: %s\n", what);
    std::abort();
}

}  // namespace vov::fuzz
