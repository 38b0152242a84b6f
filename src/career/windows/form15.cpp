// SPDX-License-Identifier: GPL-3.0-or-later
#include "career/windows/form15.h"

#include "records/recordkind.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"

#include <QPushButton>

namespace career {

// Lays out the match setup screen, with the arena list, the wager and the move list on the left,
// the player's labels and two buttons on the right. The constructor makes the controls and
// connects the buttons; load() then gives the two lists their file patterns. One button opens the
// match screen, the other closes this form and returns to the main window.
Form15::Form15() : ui::Window("Form15", "Setup Match", ui::BorderStyle::Sizable, {1560, 975, 6660, 5430}) {
    // Shape1 comes first so that it lies behind every other control.
    // clang-format off
    //                                  name        caption or text                    left   top  width height
    Shape1   = ui::shape(this,         "Shape1",                                       {0,      0, 4935, 5415});
    Label7   = ui::label(this,         "Label7",   "Next Opponent",                    {120,  120, 1215,  255});
    Label8   = ui::label(this,         "Label8",   "",                                 {1440, 120, 3015,  255});
    Label9   = ui::label(this,         "Label9",   "Select Arena",                     {1560, 480, 1215,  255});
    File1    = ui::fileListBox(this,   "File1",                                        {120,  840, 4695,  840});
    // The box has no label beside it, so its starting text tells what belongs in it.
    Text1    = ui::textBox(this,       "Text1",    "Wager Money (atleast 5 dollars)",  {120, 1800, 2535,  285});
    Label10  = ui::label(this,         "Label10",  "Select Move List",                 {1560, 2160, 1335, 255});
    File2    = ui::fileListBox(this,   "File2",                                        {120, 2520, 4695,  840});
    // The player's column starts at 5040, clear of Shape1, which ends at 4935, and runs to 5040 +
    // 1575 = 6615 in a window 6660 wide.
    Label1   = ui::label(this,         "Label1",   "Name",                             {5040,    0, 1575, 255});
    Label2   = ui::label(this,         "Label2",   "Finisher",                         {5040,  360, 1575, 255});
    Label3   = ui::label(this,         "Label3",   "Energy",                           {5040,  720, 1575, 255});
    Label4   = ui::label(this,         "Label4",   "Money",                            {5040, 1080, 1575, 255});
    Label5   = ui::label(this,         "Label5",   "Wins",                             {5040, 1440, 1575, 255});
    Label6   = ui::label(this,         "Label6",   "Losses",                           {5040, 1800, 1575, 255});
    Command1 = ui::commandButton(this, "Command1", "Wrestle Next Match",               {5040, 2400, 1575, 255});
    Command3 = ui::commandButton(this, "Command3", "Back to GRX",                      {5040, 2760, 1575, 255});
    // clang-format on

    connect(Command1, &QPushButton::clicked, this, &Form15::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form15::Command3_Click);
}

void Form15::load() {
    // Read once: the career screens have no refresh timer.
    File1->setPattern(records::listPattern(".are"));
    File2->setPattern(records::listPattern(".gml"));
}

// There is no unload() here, so this form stays loaded when the match screen opens, unlike Form14,
// which unloads itself once it has opened this one.
void Form15::Command1_Click() { ui::openForm("Form17"); }

void Form15::Command3_Click() {
    // After this call the handler uses no member of the form, only a window name.
    unload();
    // The main window is still open: this only brings it forward.
    ui::openForm("Form1");
}

} // namespace career
