// vov-bench-log FILE SIZE: writes the benchmarks' log of SIZE bytes (suffix K, M or G
// for binary multiples) to FILE, for timing whole programs on it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "BenchLog.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: vov-bench-log FILE SIZE[K|M|G]\n", stderr);
        return 2;
    }
    std::string size = argv[2];
    std::uint64_t unit = 1;
    switch (size.empty() ? '\0' : size.back()) {
    case 'K': unit = 1024; break;
    case 'M': unit = 1024 * 1024; break;
    case 'G': unit = 1024 * 1024 * 1024; break;
    default: break;
    }
    if (unit != 1) {
        size.pop_back();
    }
    std::uint64_t count = 0;
    try {
        count = std::stoull(size);
    } catch (...) {
        std::fputs("vov-bench-log: SIZE must be a number of bytes\n", stderr);
        return 2;
    }
    const std::uint64_t written = vov::bench::WriteBenchLog(argv[1], count * unit);
    if (written == 0) {
        std::fprintf(stderr, "vov-bench-log: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(written));
    return 0;
}
