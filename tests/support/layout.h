// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checking a window's layout against a table written out in pixels.

#include <QList>
#include <QRect>
#include <QString>

class QWidget;
namespace ui {
class Window;
}

// One control: its container (empty or the window's name for the window itself), its
// caption or default text, and its place in pixels in that container.
struct ControlRow {
    QString name;
    QString parent;
    QString text;
    QRect px;
};

// Every control of `rows` in its container, at its place, showing its text
// (a frame's caption, a button's or text box's text, and a label's unless the
// row's text is null). Fails the test
// at the first that is not.
void verifyControls(const QWidget* window, const QList<ControlRow>& rows);

// The window's caption, client area in pixels and border: a fixed single
// border has neither minimize nor maximize button and cannot be resized.
void verifyWindow(const ui::Window* window, const QString& caption, QRect area, bool sizable);
