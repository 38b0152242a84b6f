// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/writeup.h"

namespace match {

QString ratingText(int ratingDraw) { return QString::number(ratingDraw) + QStringLiteral(" out of 5"); }

const MatchVariant& singlesVariant() {
    static const MatchVariant variant{QStringLiteral("Singles Match"), &singlesScripts(), {0, 1, 2, 3}};
    return variant;
}

// Four draws over three scripts: draw 4 repeats script 1, so it comes up half the time.
const MatchVariant& hardcoreVariant() {
    static const MatchVariant variant{QStringLiteral("Hardcore Match"), &hardcoreScripts(), {0, 1, 2, 0}};
    return variant;
}

const MatchScript& scriptFor(const MatchVariant& variant, int scriptDraw) {
    const auto index =
        static_cast<std::size_t>(variant.scriptForDraw.at(static_cast<std::size_t>(scriptDraw - 1)));
    return variant.scripts->at(index);
}

QStringList writeUpLines(const MatchVariant& variant, const Tokens& tokens, int scriptDraw, int ratingDraw) {
    QStringList lines;
    lines << QString() << variant.title << tokens.w1 + QStringLiteral(" vs ") + tokens.w2
          << QStringLiteral("Rankings: ") + ratingText(ratingDraw) << QString()
          << QStringLiteral("(Match Joined in Progress)");
    lines << renderScript(scriptFor(variant, scriptDraw), tokens);
    return lines;
}

} // namespace match
