// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/random.h"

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

Generator& programGenerator() {
    static Generator generator;
    return generator;
}

} // namespace match
