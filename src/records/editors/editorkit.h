// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/numbers.h"
#include "records/recordfile.h"
#include "ui/dialogs.h"

#include <QString>

namespace records {

// How a caller compares the answer to a numbered prompt.
enum class Comparison {
    AsText,   // exactly "1" or "2"
    AsNumber, // read by the number reading rule; a text that is no number gives NotANumber
};

// A numbered prompt: asks `question` in a modal input box ("Yes(1), No(2)")
// and compares the answer. Cancel gives the empty answer, which compared as
// text is Other and compared as a number is NotANumber.
Answer numberedPrompt(const QString& question, Comparison comparison);

// Every editor shows a failure the one way every window does.
using ui::succeeded;

} // namespace records
