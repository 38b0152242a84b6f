// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace ui {
class FileListBox;
class Frame;
} // namespace ui

namespace career {

// Continue Career: the first career screen, where a saved player would be
// chosen. Its lists are read once, when it loads.
class Form14 : public ui::Window {
    Q_OBJECT
public:
    Form14();
    void load() override;

    ui::FileListBox* File1;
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
    ui::FileListBox* File2;

private slots:
    void Command1_Click();
};

} // namespace career
