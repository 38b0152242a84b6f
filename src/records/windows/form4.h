// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/editors/editorwindow.h"

class QLineEdit;
class QPushButton;

namespace ui {
class FileListBox;
class Frame;
class Timer;
} // namespace ui

namespace records {

// The E-fed Rosters window: makes and deletes roster wrestler files (.wre).
// Its list only fills the delete box; it shows nothing of a wrestler's file.
class Form4 : public EditorWindow {
    Q_OBJECT
public:
    Form4();

    ui::Frame* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QPushButton* Command1;
    ui::Frame* Frame2;
    QLineEdit* Text6;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};

} // namespace records
