// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "match/scripts.h"

#include <QString>
#include <QStringList>

#include <span>

namespace match {

// The rating draw is taken from this many values, one for each rating.
inline constexpr int kRatings = 5;

// "1 out of 5" to "5 out of 5".
QString ratingText(int ratingDraw);

// What differs between the singles and the hardcore match windows.
struct MatchVariant {
    QString title; // the write-up's second head line
    std::span<const MatchScript> scripts;
    // The script (0-based) that each script draw 1 to n picks. The draw is
    // taken from n values, which may be more than there are scripts: a
    // script listed twice comes up twice as often.
    std::span<const int> scriptForDraw;
    // n: the number of values the script draw is taken from.
    int scriptDraws() const { return static_cast<int>(scriptForDraw.size()); }
};
const MatchVariant& singlesVariant();
const MatchVariant& hardcoreVariant();

// The script a script draw (1 to scriptDraws()) picks.
const MatchScript& scriptFor(const MatchVariant& variant, int scriptDraw);

// A whole write-up of `card`: the six head lines, then the script's lines.
QStringList writeUpLines(const MatchVariant& variant, const MatchCard& card, int scriptDraw, int ratingDraw);

} // namespace match
