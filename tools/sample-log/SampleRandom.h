#pragma once

#include <cstdint>

namespace vov {

// A small seeded generator (SplitMix64) whose sequence is the same on every platform,
// unlike the standard distributions.
class SampleRandom final {
public:
    explicit SampleRandom(std::uint64_t seed);

    std::uint64_t NextBits();
    double Uniform();                         // [0, 1)
    double Uniform(double low, double high);  // [low, high)
    double Normal();                          // mean 0, deviation about 1
    bool Chance(double probability);

private:
    std::uint64_t state_;
};

}  // namespace vov
