// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/nativename.h"

namespace files {

// The user's home folder as the file system names it: HOME where it is an
// absolute path, else the one the password database names for this user (when
// absolute); empty when neither gives one.
NativeName homeFolder();

// The desktop's data folder, which holds the home trash: XDG_DATA_HOME where
// it is an absolute path, else .local/share in the home folder; empty without
// a home. No trailing slash.
NativeName dataHome();

} // namespace files
