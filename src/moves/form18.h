// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/editors/editorwindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class FileListBox;
class Frame;
class Label;
class Timer;
} // namespace ui

namespace moves {

// The Move Lists window: lists the move list files, shows the twenty moves of
// the chosen one in a drop-down, saves a new list through a chain of input
// boxes and deletes a list by name.
class Form18 : public records::EditorWindow {
    Q_OBJECT
public:
    Form18();

    ui::Frame* Frame1;
    QPushButton* Command1;
    ui::Frame* Frame2;
    QComboBox* Combo1;
    ui::Label* Label1;
    ui::Frame* Frame3;
    QLineEdit* Text1; // the delete box
    QPushButton* Command2;

private slots:
    void File1_Click() override;
    void Command1_Click();
    void Command2_Click();
};

} // namespace moves
