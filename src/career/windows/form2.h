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

namespace career {

// Game Players: saves career player files (.wpf) after holding money and
// energy to their ranges, and deletes a player file by name.
class Form2 : public records::EditorWindow {
    Q_OBJECT
public:
    Form2();

    ui::Frame* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QPushButton* Command1;
    ui::Frame* Frame2;
    QLineEdit* Text7;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};

} // namespace career
