// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace ui {

// The property in which the text box maker keeps the text a box was laid out
// with, so that a box can be named after it even once the user has typed.
inline constexpr char kLayoutText[] = "layoutText";

// Sets the Tab order of `window` by its layout: the controls of a container
// in rows by their top edge, each row from left to right; a control that
// takes no focus (a frame, a picture box) is descended into in its place.
void orderTabsByLayout(QWidget* window);

// Gives each box, list and picture of `window` that has no name of its own a
// name a screen reader can use: the label directly to its left, else the
// label directly above it (in the same container); else the text it was laid
// out with; else the caption of the frame it sits in; else the window's
// caption. Labels and buttons are read by their current text and need none.
void nameUnnamedControls(QWidget* window);

} // namespace ui
