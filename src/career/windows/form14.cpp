// SPDX-License-Identifier: GPL-3.0-or-later
#include "career/windows/form14.h"

#include "records/recordkind.h"
#include "ui/accessibility.h"
#include "ui/controls.h"
#include "ui/filelistbox.h"

#include <QLineEdit>
#include <QPushButton>

namespace career {

Form14::Form14()
    : ui::Window("Form14", "Continue Career", ui::BorderStyle::FixedSingle, {1335, 1965, 4545, 2775}) {
    // The "Load Career" frame and the .sav list lie below the bottom edge of
    // the fixed window, so they are never seen.
    // clang-format off
    //                                    name        caption or text     left   top  width height
    File1    = ui::fileListBox(this,     "File1",                        {0,      0, 1935, 2790});
    Frame1   = ui::frame(this,           "Frame1",   "Your Player",      {2040,   0, 2415, 2775});
    Text1    = ui::textBox(Frame1,       "Text1",    "",                 {120,  240, 1935,  285});
    Text2    = ui::textBox(Frame1,       "Text2",    "",                 {120,  600, 1935,  285});
    Text3    = ui::textBox(Frame1,       "Text3",    "",                 {120,  960, 1935,  285});
    Text4    = ui::textBox(Frame1,       "Text4",    "",                 {120, 1320, 1935,  285});
    Text5    = ui::textBox(Frame1,       "Text5",    "",                 {120, 1680, 1935,  285});
    Text6    = ui::textBox(Frame1,       "Text6",    "",                 {120, 2040, 1935,  285});
    Command1 = ui::commandButton(Frame1, "Command1", "Continue Career",  {120, 2400, 1935,  255});
    Frame2   = ui::frame(this,           "Frame2",   "Load Career",      {2040, 2760, 2415, 1095});
    Text7    = ui::textBox(Frame2,       "Text7",    "",                 {120,  240, 1935,  285});
    Command2 = ui::commandButton(Frame2, "Command2", "Load",             {120,  720, 1935,  255});
    File2    = ui::fileListBox(this,     "File2",                        {0,   2880, 1935, 1035});
    // clang-format on
    // The player's boxes would show the fields of a career player file.
    ui::nameAfterFields({Text1, Text2, Text3, Text4, Text5, Text6}, records::recordKind(".wpf")->fields);

    connect(Command1, &QPushButton::clicked, this, &Form14::Command1_Click);
}

void Form14::load() {
    // Read once: the career screens have no refresh timer.
    File1->setPattern(records::listPattern(".wpf"));
    File2->setPattern(records::listPattern(".sav"));
}

void Form14::Command1_Click() {
    ui::openForm("Form15");
    unload();
}

} // namespace career
