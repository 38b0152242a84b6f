// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace career {

// The range tests of a career player's save, in the order they are made: the
// first that holds refuses the values. A box whose text is not a number fails
// its test too. So money is accepted only strictly between 1000 and 5000 and
// energy only strictly between 500 and 1000.
bool careerValuesAccepted(const QString& money, const QString& energy);

} // namespace career
