// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/windows/form12.h"

#include "match/writeup.h"

namespace match {

// Sets up the shared match card window with the singles variant and a resizable border.
Form12::Form12()
    : MatchCardWindow(
          {"Form12", "Singles Match", ui::BorderStyle::Sizable, {2625, 1890, 4560, 5460}, singlesVariant()}) {
}

} // namespace match
