// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/random.h"

#include <QRandomGenerator>

#include <iterator>

namespace match {

// 53 random bits from two 32-bit outputs (27 + 26 bits), scaled into [0, 1).
double Generator::uniform() {
    const std::uint32_t a = engine_() >> 5;
    const std::uint32_t b = engine_() >> 6;
    return (a * 67108864.0 + b) / 9007199254740992.0;
}

int Generator::draw(int n) {
    const int d = static_cast<int>(n * uniform()) + 1;
    // n * u can round up to n for u just below 1; keep the result in range.
    return d > n ? n : d;
}

void Generator::seed(std::uint32_t seed) { engine_.seed(seed); }

void Generator::seedFromSystem() {
    // The whole state from the system's random source (getrandom on Linux),
    // not just one of the 2^32 sequences a single seed gives.
    std::uint32_t words[16];
    QRandomGenerator::system()->fillRange(words);
    std::seed_seq sequence(std::begin(words), std::end(words));
    engine_.seed(sequence);
}

Generator& programGenerator() {
    static Generator generator;
    return generator;
}

} // namespace match
