// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/form11.h"

#include "ui/controls.h"
#include "ui/dialogs.h"

#include <QPushButton>

namespace menus {

namespace {

// Every button of the window is this size.
constexpr int kButtonWidth = 1455;
// Button tops in the table below are 360 apart, so this height leaves a gap of 105 between
// neighbours. In the fullest frames the last button starts at 2400 and ends at 2655, inside the
// frame's 2775; a taller button or another row has to be checked against that.
constexpr int kButtonHeight = 255;

} // namespace

// Works in three steps whose order matters: the frames are made first, because the button table
// copies their pointers; the loop then makes each button and fills its field; the connects come
// last, because they read those fields.
Form11::Form11() : ui::Window("Form11", "Run Match", ui::BorderStyle::FixedSingle, {1125, 2040, 5355, 2805}) {
    // clang-format off
    //                          name      caption               left  top  width height
    Frame1 = ui::frame(this,   "Frame1", "Single Matches",     {0,      0, 1695, 2775});
    Frame2 = ui::frame(this,   "Frame2", "Tag Team Matches",   {1800,   0, 1695, 2775});
    // Shares the third column with Frame4: this one ends at 1695 and Frame4 starts at 1680, so
    // their edges overlap by 15. Frame4 then ends at 1680 + 1095 = 2775, level with the two tall
    // frames.
    Frame3 = ui::frame(this,   "Frame3", "Handicap Matches",   {3600,   0, 1695, 1695});
    Frame4 = ui::frame(this,   "Frame4", "Tourneys",           {3600, 1680, 1695, 1095});

    // The pointer to member tells the loop which field of the window a row fills, so a button's
    // field, name, parent, caption and place stay together in one row.
    struct Button { QPushButton* Form11::*member; const char* name; ui::Frame* in; const char* caption; int left, top; };
    // Positions count from the button's own frame, not from the window, which is why left and top
    // start again at 120 and 240 for a new frame. The numbering has no Command3.
    const Button buttons[] = {
        //  member              name         frame   caption               left   top
        {&Form11::Command1,  "Command1",  Frame1, "Single Match",        120,  240},
        {&Form11::Command2,  "Command2",  Frame1, "Hardcore Match",      120,  600},
        {&Form11::Command4,  "Command4",  Frame1, "Hell in a Cell",      120,  960},
        {&Form11::Command5,  "Command5",  Frame1, "Cage Match",          120, 1320},
        {&Form11::Command6,  "Command6",  Frame1, "Ladder Match",        120, 1680},
        {&Form11::Command7,  "Command7",  Frame1, "Title Match",         120, 2040},
        {&Form11::Command8,  "Command8",  Frame1, "Gimmick",             120, 2400},
        {&Form11::Command9,  "Command9",  Frame2, "Tag Team Match",      120,  240},
        {&Form11::Command10, "Command10", Frame2, "Hardcore Tag",        120,  600},
        {&Form11::Command11, "Command11", Frame2, "Tornado Tag ",        120,  960},
        {&Form11::Command12, "Command12", Frame2, "Cage Tag Match",      120, 1320},
        {&Form11::Command13, "Command13", Frame2, "Ladder Tag ",         120, 1680},
        {&Form11::Command14, "Command14", Frame2, "Backlot Brawl tag",   120, 2040},
        {&Form11::Command15, "Command15", Frame2, "Title Tag Match",     120, 2400},
        {&Form11::Command16, "Command16", Frame3, "Two on One",          120,  240},
        {&Form11::Command17, "Command17", Frame3, "Three on One",        120,  600},
        {&Form11::Command18, "Command18", Frame3, "Four on One",         120,  960},
        {&Form11::Command19, "Command19", Frame3, "3 on 2 tag match",    120, 1320},
        {&Form11::Command20, "Command20", Frame4, "Four Man Tourney",    120,  360},
        {&Form11::Command21, "Command21", Frame4, "Battle Royal",        120,  720},
    };
    // clang-format on
    for (const Button& b : buttons) {
        QPushButton* button =
            ui::commandButton(b.in, b.name, b.caption, {b.left, b.top, kButtonWidth, kButtonHeight});
        // The button fields have no initialiser, so this line is what gives them a value. A button
        // added to the class needs a row in the table before anything connects to it.
        this->*b.member = button;
    }
    // These two have slots of their own and must stay out of the list below, or one click would
    // run both slots.
    connect(Command1, &QPushButton::clicked, this, &Form11::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form11::Command2_Click);
    // The match kinds that are not built yet all say so.
    for (QPushButton* notBuilt :
         {Command4, Command5, Command6, Command7, Command8, Command9, Command10, Command11, Command12,
          Command13, Command14, Command15, Command16, Command17, Command18, Command19, Command20, Command21})
        connect(notBuilt, &QPushButton::clicked, this, &Form11::NotBuilt_Click);
}

// The window to open is picked by its name at run time, so the compiler does not notice a misspelt
// one. This menu stays open behind it, since nothing here unloads it.
void Form11::Command1_Click() { ui::openForm("Form12"); }

void Form11::Command2_Click() { ui::openForm("Form16"); }

// Shared by eighteen buttons and does not ask which one was clicked. To give a match type its own
// action, take its button out of the constructor's list and connect it separately.
void Form11::NotBuilt_Click() { ui::messageBox("Not Yet Implented!"); }

} // namespace menus
