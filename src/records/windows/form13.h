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

// The Titles window: makes and deletes title files (.titl), a name and the
// singles-or-tag answer each.
class Form13 : public EditorWindow {
    Q_OBJECT
public:
    Form13();

    ui::Frame* Frame1;
    QLineEdit* Text1;
    QPushButton* Command1;
    ui::Frame* Frame2;
    QLineEdit* Text2;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();
};

} // namespace records
