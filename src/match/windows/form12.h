// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "match/windows/matchcardwindow.h"

namespace match {

// The Singles Match window.
class Form12 : public MatchCardWindow {
    Q_OBJECT
public:
    Form12();
};

} // namespace match
