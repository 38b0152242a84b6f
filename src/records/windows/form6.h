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

// The Efed Attributes window: makes, shows and deletes federation files
// (.fed). Choosing a file in the list shows its five fields in the view frame.
class Form6 : public EditorWindow {
    Q_OBJECT
public:
    Form6();

    ui::Frame* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text5;
    QLineEdit* Text2;
    QLineEdit* Text4;
    QLineEdit* Text3;
    QPushButton* Command1;
    ui::Frame* Frame3;
    QLineEdit* Text11;
    QPushButton* Command2;
    ui::Frame* Frame2;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QLineEdit* Text8;
    QLineEdit* Text9;
    QLineEdit* Text10;

private slots:
    void File1_Click() override;
    void Command1_Click();
    void Command2_Click();
};

} // namespace records
