// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/windows/staffeditor.h"

namespace records {

// The Referees window: makes and deletes referee files (.ref).
class Form8 : public StaffEditor {
    Q_OBJECT
public:
    Form8();
};

} // namespace records
