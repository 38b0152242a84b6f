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

// Where a layout's twips put a control on a 96 dpi screen: 15 twips to the
// pixel. The layouts place everything on whole pixels, so a value that is no
// multiple of 15 is a mistake in the test's table and gives an empty rectangle.
constexpr QRect pixelsOfTwips(int left, int top, int width, int height) {
    for (int v : {left, top, width, height})
        if (v % 15 != 0)
            return QRect();
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The window's caption, client area in pixels and border: a fixed single
// border has neither minimize nor maximize button and cannot be resized.
void verifyWindow(const ui::Window* window, const QString& caption, QRect area, bool sizable);
