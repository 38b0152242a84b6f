// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// Makes the program's windows known to the window registry by name.
void registerForms();

// The application-wide settings every run shares: title, desktop entry and
// window icon, default font and font substitutes, and that closing windows
// never ends the program.
void setUpApplication();

} // namespace app
