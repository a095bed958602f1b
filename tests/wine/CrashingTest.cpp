// A GoogleTest case that crashes, for the Wine runner's test: a crash inside a test case
// must fail the program like any other. Never run as a test of its own.
#include <gtest/gtest.h>

namespace {

// Volatile, so that the compiler cannot see the address and put a trap in the write's place.
int* volatile nowhere = nullptr;

TEST(CrashProbe, WritesThroughANullPointer)
{
    *nowhere = 1;
    SUCCEED();
}

}  // namespace
