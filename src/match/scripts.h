// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/recordkind.h"

#include <QString>
#include <QStringList>

#include <array>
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

inline constexpr int kSinglesScripts = 4;
inline constexpr int kHardcoreScripts = 3;

// The four singles scripts and the three hardcore scripts, in order.
const std::array<MatchScript, kSinglesScripts>& singlesScripts();
const std::array<MatchScript, kHardcoreScripts>& hardcoreScripts();

// The script lines with the card's token values put in, exactly as read.
QStringList renderScript(const MatchScript& script, const MatchCard& card);

} // namespace match
