// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace ui {
class FileListBox;
class Label;
class Shape;
} // namespace ui

namespace career {

// Setup Match: the second career screen, where the next match would be set
// up. Its lists are read once, when it loads.
class Form15 : public ui::Window {
    Q_OBJECT
public:
    Form15();
    void load() override;

    ui::Shape* Shape1;
    ui::Label* Label7;
    ui::Label* Label8;
    ui::Label* Label9;
    ui::FileListBox* File1;
    QLineEdit* Text1;
    ui::Label* Label10;
    ui::FileListBox* File2;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* Label5;
    ui::Label* Label6;
    QPushButton* Command1;
    QPushButton* Command3;

private slots:
    void Command1_Click();
    void Command3_Click();
};

} // namespace career
