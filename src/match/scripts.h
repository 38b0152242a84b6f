// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/recordkind.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <span>
#include <vector>

namespace match {

// The five participants of a card, as read from the files chosen for them.
struct MatchCard {
    records::Record<records::WrestlerField> wrestler1, wrestler2;
    records::Record<records::StaffField> referee, announcer, commentator;
};

// The names a script puts into its text. Each stands for one field of one
// participant's record (tokenValue).
enum class Token { Literal, W1, W2, W2FIN, REF, ANN };

// The value of a name token on `card`, exactly as read; empty for a literal.
QString tokenValue(Token token, const MatchCard& card);

struct Piece {
    Token token;
    const char* text; // the literal text (UTF-8), for Token::Literal only
};

using ScriptLine = std::vector<Piece>;
using MatchScript = std::vector<ScriptLine>;

// The script (0-based) that each script draw 1 to n picks; n, the number of
// values the draw is taken from, is the table's length. A script listed twice
// comes up twice as often. Every script of the list is in its table, and the
// table names no other: the script lists check it as they are compiled.
// Singles: each script once, draw d gives script d.
inline constexpr int kSinglesForDraw[] = {0, 1, 2, 3};
// Hardcore: four draws over three scripts; draw 4 repeats script 1, so it
// comes up half the time.
inline constexpr int kHardcoreForDraw[] = {0, 1, 2, 0};

// The singles scripts and the hardcore scripts, in order; how many there are
// is how many the lists hold.
std::span<const MatchScript> singlesScripts();
std::span<const MatchScript> hardcoreScripts();

// The script lines with the card's token values put in, exactly as read.
QStringList renderScript(const MatchScript& script, const MatchCard& card);

} // namespace match
