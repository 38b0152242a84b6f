// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/windows/form16.h"

#include "match/writeup.h"

namespace match {

// Sets up the same kind of match card window with the hardcore variant and a fixed single border.
Form16::Form16()
    : MatchCardWindow({"Form16",
                       "Hardcore Match",
                       ui::BorderStyle::FixedSingle,
                       {1140, 1515, 4620, 5565},
                       hardcoreVariant()}) {}

} // namespace match
