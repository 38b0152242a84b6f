// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// Makes the program's windows known to the window registry by name.
void registerForms();

// The application-wide settings every run shares: title, desktop entry and
// window icon, default font and font substitutes, and that closing windows
// never ends the program.
void setUpApplication();
// The same for the program's start, which leaves the window icon to openMainWindow.
void setUpApplicationForStart();

// Opens the main window, as the program starts. The window icon is drawn
// only once that window has first been painted: the window shows without
// waiting for it, and the task bar gets the icon a moment later.
void openMainWindow();

} // namespace app
