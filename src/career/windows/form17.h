// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

class QListWidget;
class QPushButton;

namespace ui {
class Frame;
class Label;
class Timer;
} // namespace ui

namespace career {

// Your Match Sir!: the last career screen, where a match would be played. It
// shows its layout only: "Try Move!" and Timer1 do nothing.
class Form17 : public ui::Window {
    Q_OBJECT
public:
    Form17();

    QListWidget* List1;
    ui::Frame* Frame1;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* Label13;
    ui::Frame* Frame3;
    ui::Label* Label7;
    ui::Label* Label8;
    ui::Label* Label11;
    ui::Label* Label9;
    ui::Label* Label10;
    ui::Label* Label12;
    ui::Frame* Frame2;
    ui::Label* Label5;
    ui::Label* Label6;
    QListWidget* List2;
    QPushButton* Command1;
    ui::Timer* Timer1;
};

} // namespace career
