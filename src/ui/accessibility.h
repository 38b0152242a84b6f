// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QStringList>

#include <initializer_list>

class QWidget;

namespace ui {

// Sets the Tab order of `window` by its layout: the controls of a container
// in rows by their top edge, each row from left to right; a control that
// takes no focus (a frame, a picture box) is descended into in its place.
void orderTabsByLayout(QWidget* window);

// Whether Tab may stop at `control`: it takes focus by Tab, is enabled, is
// shown, and some part of it lies inside its window's client area (after
// clipping by every container it sits in). A control laid out beyond the
// window's edge is never seen, so it is never a stop.
bool isTabStop(const QWidget* control);

// Gives each box, list and picture of `window` that has no name of its own a
// name a screen reader can use: the label directly to its left, else the
// label directly above it (in the same container); else the text it was laid
// out with; else the caption of the frame it sits in; else, for a file list,
// what its pattern lists ("Wrestler files"). Labels and buttons are read by
// their current text and need none. The window's caption is never used: a
// screen reader says it already.
void nameUnnamedControls(QWidget* window);

// What a file list of a pattern lists ("Wrestler files"), or the empty text
// for a pattern of no record kind: told once by the program, which knows its
// record kinds, before a window is shown.
using ListNames = std::function<QString(const QString& pattern)>;
void setListNames(ListNames names);

// Names each of `boxes` after the record field it shows, in order: "web URL"
// names a box "Web URL". For boxes that no label or layout text describes.
void nameAfterFields(std::initializer_list<QWidget*> boxes, const QStringList& fields);

// Gives every one-line text box of the program (each QLineEdit: the window's
// boxes and the input box's answer field) an accessible text that reports
// its whole text as one run of text attributes. Qt's own reports a run of no
// length at each offset, and a screen reader that builds the line from the
// runs reads it one character short. The selection a box takes or drops as
// the focus comes to it or leaves it is not reported, as the reader reads
// the box whole as it takes the focus. Once per application, after it starts.
void installAccessibleTextBoxes();

} // namespace ui
