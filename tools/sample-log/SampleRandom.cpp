/*
 * Produces a repeatable random sequence from one 64-bit state. Each draw goes through NextBits, so
 * an added or removed call shifts the later values for a seed.
 */
#include "SampleRandom.h"

namespace vov {

SampleRandom::SampleRandom(std::uint64_t seed) : state_(seed) {}

std::uint64_t SampleRandom::NextBits()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double SampleRandom::Uniform()
{
    // Keeps 53 bits, a double's precision, so the result stays below 1.
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

double SampleRandom::Uniform(double low, double high)
{
    return low + (high - low) * Uniform();
}

double SampleRandom::Normal()
{
    // Sum of four uniforms: arithmetic only, so the same on every platform; deviation 1.
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        sum += Uniform();
    }
    // Four uniforms have mean 2 and variance 1/3, hence the factor √3; results stay within about
    // ±3.46.
    return (sum - 2.0) * 1.7320508075688772;
}

bool SampleRandom::Chance(double probability)
{
    return Uniform() < probability;
}

}  // namespace vov
