// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/form4.h"

#include "files/deletebyname.h"
#include "records/editors/editorkit.h"
#include "records/recordkind.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QLineEdit>
#include <QPushButton>

namespace records {

namespace {
// Builds a window that saves five-field wrestler records to .wre files and deletes such files by
// name. Both slots ask for a numbered answer first and leave at once on 2 or on text that is no
// number. They differ on other numbers: the save warns before it goes on, the delete goes on
// silently. After that, each step runs only if the one before it succeeded, and the closing
// message appears last.
const QString kExtension = QStringLiteral(".wre");
}

// Frame1 holds two columns: the left boxes end at 120 + 1695 = 1815 and the right column starts at
// 1920. Frame1 ends at 1440 + 1455 = 2895, just past Frame2's top of 2880, so a taller Frame1
// means moving Frame2 and the window height too.
Form4::Form4()
    : EditorWindow("Form4", "E-fed Rosters", ui::BorderStyle::FixedSingle, {735, 3090, 3825, 3660},
                   kExtension) {
    // clang-format off
    //                                  name        caption or text     left   top  width height
    File1    = ui::fileListBox(this,    "File1",                        {0,      0, 3735, 1425});
    Frame1   = ui::frame(this,          "Frame1",   "Make Wrestler",    {0,   1440, 3735, 1455});
    Text1    = ui::textBox(Frame1,      "Text1",    "Name",             {120,  240, 1695,  285});
    Text2    = ui::textBox(Frame1,      "Text2",    "Finisher",         {120,  600, 1695,  285});
    Text3    = ui::textBox(Frame1,      "Text3",    "Hometown",         {120,  960, 1695,  285});
    Text4    = ui::textBox(Frame1,      "Text4",    "Height",           {1920, 240, 1695,  285});
    Text5    = ui::textBox(Frame1,      "Text5",    "Weight",           {1920, 600, 1695,  285});
    Command1 = ui::commandButton(Frame1, "Command1", "Save Wrestler",   {1920, 960, 1695,  255});
    Frame2   = ui::frame(this,          "Frame2",   "Delete Wrestler",  {0,   2880, 3735,  735});
    Text6    = ui::textBox(Frame2,      "Text6",    "",                 {120,  240, 1695,  285});
    Command2 = ui::commandButton(Frame2, "Command2", "Delete Wrestler", {1920, 240, 1695,  255});
    // clang-format on

    wireFileList(Text6);
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
}

// Save Wrestler: any number but 1 and 2 warns and still saves.
void Form4::Command1_Click() {
    switch (
        numberedPrompt("Are you sure you want to save this wrestler? Yes(1), No(2)", Comparison::AsNumber)) {
    case Answer::Two:
    case Answer::NotANumber:
        return;
    // An answer of 7 shows this message and then still reaches the filename question; only the
    // return above ends the slot.
    case Answer::Other:
        ui::messageBox("Please Pick a number!");
        break;
    case Answer::One:
        break;
    }
    const QString path = recordFileName(ui::inputBox("Wrestlers filename:"), kExtension);
    // The name is checked before the record is built, so a refused name writes nothing.
    if (!succeeded(checkSaveName(path)))
        return;
    // The list follows the order of WrestlerField, not the screen's rows; swapping two texts would
    // store them under each other's field.
    const QStringList record =
        recordOf<WrestlerField>({Text1->text(), Text2->text(), Text3->text(), Text4->text(), Text5->text()});
    if (!succeeded(appendRecord(path, record)))
        return;
    ui::messageBox("Your Wrestler is Saved");
}

// Delete Wrestler: any number but 2 deletes.
void Form4::Command2_Click() {
    switch (numberedPrompt("Are you sure you want to delete this wrestler? Yes(1), No(2)",
                           Comparison::AsNumber)) {
    case Answer::Two:
    case Answer::NotANumber:
        return;
    // Here 7 is treated just like 1, with no warning.
    case Answer::One:
    case Answer::Other:
        break;
    }
    // A delete that fails keeps the name in the box, so it can be mended.
    if (!succeeded(files::deleteByName(Text6->text())))
        return;
    // Reached only after a delete that worked, so the box is already empty when the message shows.
    Text6->clear();
    ui::messageBox("Your wrestler has been deleted");
}

} // namespace records
