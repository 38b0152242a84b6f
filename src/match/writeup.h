// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "match/scripts.h"

#include <QString>
#include <QStringList>

namespace match {

// "1 out of 5" to "5 out of 5".
QString ratingText(int ratingDraw);

// What differs between the singles and the hardcore match windows.
struct MatchVariant {
    QString title; // the write-up's second head line
    const std::vector<MatchScript>* scripts;
    std::vector<int> scriptForDraw; // script index (0-based) for script draws 1 to 4
};
const MatchVariant& singlesVariant();
const MatchVariant& hardcoreVariant();

// The script a script draw (1 to 4) picks.
const MatchScript& scriptFor(const MatchVariant& variant, int scriptDraw);

// A whole write-up: the six head lines, then the script's lines.
QStringList writeUpLines(const MatchVariant& variant, const Tokens& tokens, int scriptDraw, int ratingDraw);

} // namespace match
