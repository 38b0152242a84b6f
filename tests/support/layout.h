// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checking a window's layout against a table written out in twips, as the
// layouts give them; the test turns them into pixels with its own arithmetic.

#include <QList>
#include <QMetaType>
#include <QRect>
#include <QString>

class QWidget;
namespace ui {
class Window;
}

// One control: its container (empty for the window itself), its caption or
// default text, and its place in twips in that container.
struct ControlRow {
    QString name;
    QString parent;
    QString text; // a frame's caption, a button's, label's or text box's text; null: not checked
    QRect twips;
};
Q_DECLARE_METATYPE(ControlRow)

// Where a layout's twips put a control on a 96 dpi screen: 15 twips to the
// pixel. The layouts place everything on whole pixels, so a value that is no
// multiple of 15 is a mistake in the test's table and gives an empty rectangle.
constexpr QRect pixelsOfTwips(int left, int top, int width, int height) {
    for (int v : {left, top, width, height})
        if (v % 15 != 0)
            return QRect();
    return QRect(left / 15, top / 15, width / 15, height / 15);
}
constexpr QRect pixelsOfTwips(QRect twips) {
    return pixelsOfTwips(twips.x(), twips.y(), twips.width(), twips.height());
}

// The control of `row` in its container, at its place, showing its text.
// Fails the test at the first difference.
void verifyControl(const QWidget* window, const ControlRow& row);
// Every control of `rows`, as verifyControl.
void verifyControls(const QWidget* window, const QList<ControlRow>& rows);

// The columns of a table of controls: "form", the window's name, and "row".
void addControlColumns();
// One QTest row for each control of `form` in `rows`, named "<form> <control>".
void addControlRows(const QString& form, const QList<ControlRow>& rows);

// The window's caption, client area (twips, placed on the screen) and border:
// a fixed single border has neither minimize nor maximize button and cannot
// be resized.
void verifyWindow(const ui::Window* window, const QString& caption, QRect twips, bool sizable);
