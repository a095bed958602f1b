// A program that ends as the Wine runner's test asks: `crash` writes through a null
// pointer, `exit3` ends with status 3, `print` prints a line and ends with status 0,
// `env NAME` prints NAME=value (or NAME unset) and ends with status 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Volatile, so that the compiler cannot see the address and put a trap in the write's place.
int* volatile nowhere = nullptr;

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc == 2 ? argv[1] : "";
    if (std::strcmp(mode, "crash") == 0) {
        *nowhere = 1;
        return 0;
    }
    if (std::strcmp(mode, "exit3") == 0) {
        return 3;
    }
    if (std::strcmp(mode, "print") == 0) {
        std::puts("wine_probe printed this");
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "env") == 0) {
        if (const char* value = std::getenv(argv[2]))
            std::printf("%s=%s\n", argv[2], value);
        else
            std::printf("%s unset\n", argv[2]);
        return 0;
    }
    std::fputs("usage: wine_probe crash|exit3|print|env NAME\n", stderr);
    return 2;
}
