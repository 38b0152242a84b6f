// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

class QPushButton;

namespace ui {
class Frame;
}

namespace menus {

// The Run Match window: twenty match types in four groups. Two open the match
// card windows; the others are not built yet.
class Form11 : public ui::Window {
    Q_OBJECT
public:
    Form11();

    ui::Frame* Frame1;
    ui::Frame* Frame2;
    ui::Frame* Frame3;
    ui::Frame* Frame4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QPushButton* Command9;
    QPushButton* Command10;
    QPushButton* Command11;
    QPushButton* Command12;
    QPushButton* Command13;
    QPushButton* Command14;
    QPushButton* Command15;
    QPushButton* Command16;
    QPushButton* Command17;
    QPushButton* Command18;
    QPushButton* Command19;
    QPushButton* Command20;
    QPushButton* Command21;

private slots:
    void Command1_Click();
    void Command2_Click();
    // The Click of every match type that is not built yet.
    void NotBuilt_Click();
};

} // namespace menus
