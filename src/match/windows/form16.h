// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "match/windows/matchcardwindow.h"

namespace match {

// The Hardcore Match window.
class Form16 : public MatchCardWindow {
    Q_OBJECT
public:
    Form16();
};

} // namespace match
