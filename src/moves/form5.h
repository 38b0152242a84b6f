// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/editors/editorwindow.h"

class QLineEdit;
class QPushButton;

namespace ui {
class FileListBox;
class Frame;
class Label;
class Timer;
} // namespace ui

namespace moves {

// The Gimmicks window: lists the gimmick files, saves a gimmick of a name and
// one to ten moves through a chain of input boxes, and deletes a gimmick file
// by name.
class Form5 : public records::EditorWindow {
    Q_OBJECT
public:
    Form5();

    ui::Frame* Frame1;
    QLineEdit* Text1; // the number of moves
    QLineEdit* Text2; // the gimmick name
    QPushButton* Command1;
    ui::Label* Label1;
    ui::Frame* Frame2;
    QLineEdit* Text3; // the delete box
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};

} // namespace moves
