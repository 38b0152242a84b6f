// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/form3.h"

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

// Builds a window that saves arena records to .are files and deletes such files by name. The
// constructor lays out the controls and ties the two buttons to their slots. A save runs through
// confirmation, file name, name check and write, and stops at the first step that fails. A delete
// works from the text in Text3, whatever the list shows.
const QString kExtension = QStringLiteral(".are");

} // namespace

// Controls made with a frame as parent are placed from that frame's corner, so the frame must
// exist first: Text1's top of 240 in Frame1 at 1440 lies 1680 down the window.
Form3::Form3()
    : EditorWindow("Form3", "Arenas", ui::BorderStyle::FixedSingle, {1590, 1530, 2715, 3810}, kExtension) {
    // clang-format off
    //                                    name        caption or text      left   top  width height
    File1    = ui::fileListBox(this,     "File1",                          {0,      0, 2655, 1425});
    Frame1   = ui::frame(this,           "Frame1",   "Make Arena",         {0,   1440, 2655, 1335});
    Text1    = ui::textBox(Frame1,       "Text1",    "Arena Name",         {120,  240, 2415,  285});
    Text2    = ui::textBox(Frame1,       "Text2",    "Maxium Compacity",   {120,  600, 2415,  285});
    Command1 = ui::commandButton(Frame1, "Command1", "Save Arena",         {120,  960, 2415,  255});
    Frame2   = ui::frame(this,           "Frame2",   "Delete Arena",       {0,   2760, 2655,  975});
    Text3    = ui::textBox(Frame2,       "Text3",    "",                   {120,  240, 2415,  285});
    Command2 = ui::commandButton(Frame2, "Command2", "Delete Arena",       {120,  600, 2415,  255});
    // clang-format on

    wireFileList(Text3);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
}

void Form3::Command1_Click() {
    // Only exactly "2" stops the save; every other answer, Cancel included, saves.
    if (numberedPrompt("Are you sure you want to add this Arena, (1)yes, (2)No", Comparison::AsText) ==
        Answer::Two)
        return;
    // The file name is asked for apart from the arena name in Text1, so the two may differ.
    const QString path = recordFileName(ui::inputBox("Arena Filename:"), kExtension);
    if (!succeeded(checkSaveName(path)))
        return;
    // The texts go in the order of ArenaField, name before capacity. Both boxes keep their text
    // afterwards.
    if (succeeded(appendRecord(path, recordOf<ArenaField>({Text1->text(), Text2->text()}))))
        ui::messageBox("Your Arena is saved");
}

void Form3::Command2_Click() {
    // Cancel (the empty answer) is a no here, unlike in the save.
    const QString answer = ui::inputBox("Are you sure you want to delete that arena, Yes(1), No(2)?");
    // The empty answer needs its own test because it also differs from "2". So "" and "2" skip the
    // delete, while "1" and "3" go on to it.
    if (!answer.isEmpty() && compareAsText(answer) != Answer::Two) {
        if (Text3->text().isEmpty())
            ui::messageBox("Please select a arena to delete!");
        else
            succeeded(files::deleteByName(Text3->text())); // a delete that worked shows nothing
    }
    // Runs on each path, so the name is gone even after a no or a failed delete.
    Text3->clear();
}

} // namespace records
