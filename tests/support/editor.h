// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Steps shared by the editor window tests: opening a window, its refresh
// timer, and one tick of it.

#include <QString>

class QWidget;
namespace ui {
class Window;
}

// Opens the editor `form` and waits until it is shown.
ui::Window* openEditor(const QString& form);

// The editor's Timer1 refreshes its list once a second: an interval of
// 1000 ms, enabled and running. Fails the test when it is not.
void verifyEditorTimer(const QWidget* window);

// What the window's Timer1 does when its second is up, without waiting for it.
void tick(QWidget* window);
