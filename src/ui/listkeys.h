// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QListView;
class QKeyEvent;

namespace ui {

// The keyboard rule of every list: when nothing is chosen, Up or Down chooses
// the first entry (not the one after the current entry, which Qt would
// choose) and makes it the current entry anew, so that a screen reader
// speaks it as it speaks every later arrow. True when `event` was so handled.
bool chooseFirstByArrow(QListView* list, QKeyEvent* event);

} // namespace ui
