// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace match {

// The program's one random generator. Its output is fully defined (the
// Mersenne Twister's sequence, turned into doubles with 53 random bits), so
// the n-th write-up of a run gets the same draws on every build.
class Generator {
public:
    Generator() = default;
    // A uniform number in [0, 1).
    double uniform();
    // The integer part of n times u, plus 1: an integer from 1 to n.
    int draw(int n);
    // Starts the sequence of `seed` again; the default one is that of 5489.
    void seed(std::uint32_t seed);
    // Starts a sequence from the system's random source: a different one at
    // nearly every call.
    void seedFromSystem();

private:
    std::mt19937 engine_{5489u};
};

// The generator the match windows share; it starts from the same state at
// every program start, unless the command line asks for another seed
// (--seed, --random-draws) before any window opens, and is never reseeded.
Generator& programGenerator();

} // namespace match
