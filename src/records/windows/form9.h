// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/windows/staffeditor.h"

namespace records {

// The Announcers window: makes and deletes announcer files (.ann).
class Form9 : public StaffEditor {
    Q_OBJECT
public:
    Form9();
};

} // namespace records
