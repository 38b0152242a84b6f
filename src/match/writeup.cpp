// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/writeup.h"

#include <algorithm>

namespace match {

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
