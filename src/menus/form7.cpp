// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/form7.h"

#include "ui/controls.h"

#include <QPushButton>

namespace menus {

// Stacks the buttons 480 apart; at 375 high that leaves 105 between them, and the last ends at
// 1920 + 375 = 2295. Each button gets its own slot, which differs from the others only in the form
// name it passes to openInstead().
Form7::Form7() : ui::Window("Form7", "Other Menu", ui::BorderStyle::FixedSingle, {6240, 1665, 1560, 2415}) {
    // clang-format off
    //                                  name        caption          left   top  width height
    Command1 = ui::commandButton(this, "Command1", "Referees",      {0,      0, 1455, 375});
    Command2 = ui::commandButton(this, "Command2", "Announcers",    {0,    480, 1455, 375});
    Command3 = ui::commandButton(this, "Command3", "Commentators",  {0,    960, 1455, 375});
    Command4 = ui::commandButton(this, "Command4", "Titles",        {0,   1440, 1455, 375});
    Command5 = ui::commandButton(this, "Command5", "Move List",     {0,   1920, 1455, 375});
    // clang-format on
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form7::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form7::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form7::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form7::Command5_Click);
}

void Form7::Command1_Click() { openInstead("Form8"); }
void Form7::Command2_Click() { openInstead("Form9"); }
void Form7::Command3_Click() { openInstead("Form10"); }
void Form7::Command4_Click() { openInstead("Form13"); }
void Form7::Command5_Click() { openInstead("Form18"); }

// The shared end of all five slots. The chosen form is opened first and this window unloads as the
// last step, so nothing here uses the window afterwards. The result of opening is not looked at:
// the menu closes either way.
void Form7::openInstead(const QString& formName) {
    ui::openForm(formName);
    unload();
}

} // namespace menus
