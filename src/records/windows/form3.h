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

// The Arenas window: makes and deletes arena files (.are), a name and a
// maximum capacity each.
class Form3 : public EditorWindow {
    Q_OBJECT
public:
    Form3();

    ui::Frame* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    ui::Frame* Frame2;
    QLineEdit* Text3;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};

} // namespace records
