// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/windows/staffeditor.h"

namespace records {

// The Commentators window: makes and deletes commentator files (.comm).
class Form10 : public StaffEditor {
    Q_OBJECT
public:
    Form10();
};

} // namespace records
