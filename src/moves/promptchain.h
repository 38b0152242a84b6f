// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace moves {

// A save asked through a chain of input boxes: first the file name, then one
// question for each line the record gets from the user.
struct PromptChain {
    QString fileNamePrompt;  // its answer, followed by `extension`, names the file
    QString extension;       // of the record kind, with its dot
    QStringList linePrompts; // each answer is one line, in this order
};

// Walks the chain: asks the file name, then every line prompt in order. Cancel
// gives an empty answer and the next prompt follows, so once past the file name
// the chain always runs to its end. Only then is the record appended: the
// `leading` lines, then the answers. A file name that a save may not use
// (checkSaveName) is reported at once and ends the chain with nothing written;
// a file that cannot be written is reported, naming the file and the reason.
// Returns true when the record was saved.
bool askAndAppend(const PromptChain& chain, const QStringList& leading = {});

} // namespace moves
