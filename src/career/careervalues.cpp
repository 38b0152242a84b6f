// SPDX-License-Identifier: GPL-3.0-or-later
#include "career/careervalues.h"

#include "records/numbers.h"

#include <optional>

namespace career {

namespace {

enum class Box { Money, Energy };
enum class Test { Greater, Less, Equal };

struct RangeTest {
    Box box;
    Test test;
    double bound;
};

// clang-format off
constexpr RangeTest kRangeTests[] = {
    {Box::Money,  Test::Greater, 5000},
    {Box::Money,  Test::Less,    1000},
    {Box::Money,  Test::Equal,   5000},
    {Box::Money,  Test::Equal,   1000},
    {Box::Energy, Test::Equal,    500},
    {Box::Energy, Test::Equal,   1000},
    {Box::Energy, Test::Greater, 1000},
    {Box::Energy, Test::Less,     500},
};
// clang-format on

// True when the test refuses the value; a value that is no number is refused.
bool refuses(const RangeTest& t, const std::optional<double>& value) {
    if (!value)
        return true;
    switch (t.test) {
    case Test::Greater:
        return *value > t.bound;
    case Test::Less:
        return *value < t.bound;
    case Test::Equal:
        return *value == t.bound;
    }
    return true;
}

} // namespace

bool careerValuesAccepted(const QString& money, const QString& energy) {
    for (const RangeTest& t : kRangeTests) {
        // Each test reads its box afresh.
        if (refuses(t, records::readNumber(t.box == Box::Money ? money : energy)))
            return false;
    }
    return true;
}

} // namespace career
