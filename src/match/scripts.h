// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace match {

// The names a script puts into its text.
enum class Token { Literal, W1, W2, W2FIN, REF, ANN };

struct Piece {
    Token token;
    const char* text; // the literal text (UTF-8), for Token::Literal only
};

using ScriptLine = std::vector<Piece>;
using MatchScript = std::vector<ScriptLine>;

// The values read from the card's records.
struct Tokens {
    QString w1, w2, w2fin, ref, ann;
};

// The four singles scripts and the three hardcore scripts, in order.
const std::vector<MatchScript>& singlesScripts();
const std::vector<MatchScript>& hardcoreScripts();

// The script lines with the token values put in, exactly as read.
QStringList renderScript(const MatchScript& script, const Tokens& tokens);

} // namespace match
