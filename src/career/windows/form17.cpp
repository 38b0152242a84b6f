// SPDX-License-Identifier: GPL-3.0-or-later
#include "career/windows/form17.h"

#include "ui/controls.h"
#include "ui/timer.h"

#include <QListWidget>

namespace career {

// Builds the fixed layout of the match screen: a report list across the top, three frames down the
// left for the player, the statistics and the opponent, and the list of moves with its button on
// the right. The constructor does all the work. Each frame is made before its labels, as it is
// passed to them as their parent.
Form17::Form17()
    : ui::Window("Form17", "Your Match Sir!", ui::BorderStyle::FixedSingle, {510, 390, 6765, 7560}) {
    // clang-format off
    //                                   name        caption or text         left   top  width height
    List1    = ui::listBox(this,        "List1",                            {0,      0, 6615, 3180});
    Frame1   = ui::frame(this,          "Frame1",   "You",                  {0,   3240, 2535, 1575});
    // Labels in a frame are placed from the frame's corner, not the window's: top 240 here is 3240
    // + 240 = 3480 in the window.
    Label1   = ui::label(Frame1,        "Label1",   "Name",                 {120,  240, 2175,  255});
    Label2   = ui::label(Frame1,        "Label2",   "Energy",               {120,  600, 1335,  255});
    Label3   = ui::label(Frame1,        "Label3",   "Money",                {1440, 600,  975,  255});
    Label4   = ui::label(Frame1,        "Label4",   "Wins",                 {120,  960,  855,  255});
    Label13  = ui::label(Frame1,        "Label13",  "Loses",                {1200, 960,  975,  255});
    // Frame1 ends at 3240 + 1575 = 4815 and this frame starts at 4800, so they overlap by 15;
    // Frame2 overlaps this one likewise (6495 against 6480). Qt stacks later siblings on top, so
    // the order of creation decides which edge shows.
    Frame3   = ui::frame(this,          "Frame3",   "Match Statistics",     {0,   4800, 2535, 1695});
    Label7   = ui::label(Frame3,        "Label7",   "Money Wagered (you)",  {120,  240, 1695,  255});
    Label8   = ui::label(Frame3,        "Label8",   "Money Earned",         {120,  600, 1095,  255});
    // Starts empty to the right of its caption, as Label12 does beside "Match Rating".
    Label11  = ui::label(Frame3,        "Label11",  "",                     {1200, 600,  975,  255});
    Label9   = ui::label(Frame3,        "Label9",   "Arena",                {120,  960, 2055,  255});
    Label10  = ui::label(Frame3,        "Label10",  "Match Rating",         {120, 1320,  975,  255});
    Label12  = ui::label(Frame3,        "Label12",  "",                     {1080, 1320, 1095, 255});
    Frame2   = ui::frame(this,          "Frame2",   "Opponent",             {0,   6480, 2535, 1095});
    Label5   = ui::label(Frame2,        "Label5",   "Name",                 {120,  240, 2175,  255});
    Label6   = ui::label(Frame2,        "Label6",   "Energy",               {120,  720, 2295,  255});
    List2    = ui::listBox(this,        "List2",                            {2640, 3240, 4095, 3375});
    Command1 = ui::commandButton(this,  "Command1", "Try Move!",            {3840, 6720, 1695, 375});
    // clang-format on
    // The match as it is told, and the moves to try.
    List1->setAccessibleName("Match report");
    List2->setAccessibleName("Moves");
    // Neither the button nor the timer has any handling.
    Timer1 = new ui::Timer(this, "Timer1", 6000);
}

} // namespace career
