/*
 * Draws random numbers from four shared state words that each draw advances, so the same seed and
 * order of calls repeat the same results.
 */
#include "engine/Random.h"

namespace Korvu::Engine {
namespace {

uint32_t s_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_state[0] = static_cast<uint32_t>(a);
    s_state[1] = static_cast<uint32_t>(a >> 32);
    // The forced low bit keeps the state from being all zero, which would yield only zeros.
    s_state[2] = static_cast<uint32_t>(b);
    s_state[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s_state[1] * 5u, 7) * 9u;
    const uint32_t t = s_state[1] << 9;
    s_state[2] ^= s_state[0];
    s_state[3] ^= s_state[1];
    s_state[1] ^= s_state[2];
    s_state[0] ^= s_state[3];
    s_state[2] ^= t;
    s_state[3] = Rotl(s_state[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales the draw instead of taking a remainder: for Range(0, 10), a draw of 0x80000000 gives
    // 5.
    return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Keeps the top 24 bits, which a float holds exactly, so unit can reach 1.
    const float unit = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

}  // namespace Korvu::Engine
