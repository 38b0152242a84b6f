// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/writeup.h"

#include <algorithm>

namespace match {

namespace {

// Every entry names one of `scripts` scripts.
template <std::size_t N> constexpr bool picksOnlyScripts(const int (&table)[N], int scripts) {
    return std::all_of(std::begin(table), std::end(table),
                       [scripts](int i) { return i >= 0 && i < scripts; });
}

// Each script once: draw d gives script d.
constexpr int kSinglesForDraw[] = {0, 1, 2, 3};
static_assert(picksOnlyScripts(kSinglesForDraw, kSinglesScripts));

// Four draws over three scripts: draw 4 repeats script 1, so it comes up half the time.
constexpr int kHardcoreForDraw[] = {0, 1, 2, 0};
static_assert(picksOnlyScripts(kHardcoreForDraw, kHardcoreScripts));

} // namespace

QString ratingText(int ratingDraw) { return QStringLiteral("%1 out of %2").arg(ratingDraw).arg(kRatings); }

const MatchVariant& singlesVariant() {
    static const MatchVariant variant{QStringLiteral("Singles Match"), singlesScripts(), kSinglesForDraw};
    return variant;
}

const MatchVariant& hardcoreVariant() {
    static const MatchVariant variant{QStringLiteral("Hardcore Match"), hardcoreScripts(), kHardcoreForDraw};
    return variant;
}

const MatchScript& scriptFor(const MatchVariant& variant, int scriptDraw) {
    // The draw is taken from scriptDraws() values, so it is always in range;
    // a value outside picks the nearest end of the table rather than failing.
    const int draw = std::clamp(scriptDraw, 1, variant.scriptDraws());
    return variant
        .scripts[static_cast<std::size_t>(variant.scriptForDraw[static_cast<std::size_t>(draw - 1)])];
}

QStringList writeUpLines(const MatchVariant& variant, const MatchCard& card, int scriptDraw, int ratingDraw) {
    QStringList lines;
    lines << QString() << variant.title
          << tokenValue(Token::W1, card) + QStringLiteral(" vs ") + tokenValue(Token::W2, card)
          << QStringLiteral("Rankings: ") + ratingText(ratingDraw) << QString()
          << QStringLiteral("(Match Joined in Progress)");
    lines << renderScript(scriptFor(variant, scriptDraw), card);
    return lines;
}

} // namespace match
