// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/form13.h"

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

// Builds a window around a file list, a save frame and a delete frame, each button running its own
// chain of prompts. A save asks for confirmation, then a file name, then the match type, and only
// then writes; a refusal at an earlier step leaves nothing written. The extension is used twice,
// for the list's pattern and for the saved file's name, so both stay in step.
const QString kExtension = QStringLiteral(".titl");

} // namespace

Form13::Form13()
    : EditorWindow("Form13", "Titles", ui::BorderStyle::FixedSingle, {1755, 1425, 3180, 5340}, kExtension) {
    // clang-format off
    //                                    name        caption or text      left   top  width height
    File1    = ui::fileListBox(this,     "File1",                          {0,      0, 3135, 2790});
    Frame1   = ui::frame(this,           "Frame1",   "Create Title",       {480, 2880, 2175, 1215});
    Text1    = ui::textBox(Frame1,       "Text1",    "Title Name",         {120,  240, 1935,  285});
    Command1 = ui::commandButton(Frame1, "Command1", "Save Title",         {240,  720, 1695,  375});
    Frame2   = ui::frame(this,           "Frame2",   "Delete Title",       {480, 4080, 2175, 1215});
    Text2    = ui::textBox(Frame2,       "Text2",    "",                   {120,  240, 1935,  285});
    Command2 = ui::commandButton(Frame2, "Command2", "Delete",             {240,  720, 1695,  375});
    // clang-format on

    wireFileList(Text2);
    connect(Command1, &QPushButton::clicked, this, &Form13::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form13::Command2_Click);
}

void Form13::Command1_Click() {
    // Only 1 goes on. An answer of 3 gets the message and stops, while Cancel or a text that is no
    // number stops without a word.
    switch (numberedPrompt("Are you sure you want to make this title? Yes(1), No(2)", Comparison::AsNumber)) {
    case Answer::One:
        break;
    case Answer::Other:
        ui::messageBox("Please Make sure you did everything right");
        return;
    case Answer::Two:
    case Answer::NotANumber:
        return;
    }
    const QString path = recordFileName(ui::inputBox("Title Filename:"), kExtension);
    // The name is checked before the last question, so a refused name ends the save without asking
    // it.
    if (!succeeded(checkSaveName(path)))
        return;
    // Stored exactly as typed: it is never compared.
    const QString singlesOrTag = ui::inputBox("Singles(1), or Tag(2)");
    // The order is that of TitleField: name, then match type. Cancel at the last question does not
    // stop the save; it stores an empty second field.
    if (succeeded(appendRecord(path, recordOf<TitleField>({Text1->text(), singlesOrTag}))))
        ui::messageBox("Your Title has been saved");
}

void Form13::Command2_Click() {
    switch (
        numberedPrompt("Are you sure you want to delete this title? Yes(1), No(2)", Comparison::AsNumber)) {
    case Answer::One:
        // The name comes from the delete box, which a click on the list fills. The box is not
        // cleared afterwards, whether the delete worked or not.
        if (succeeded(files::deleteByName(Text2->text())))
            ui::messageBox("Your File is deleted");
        return;
    case Answer::Other:
        ui::messageBox("Make sure you did everything right!");
        return;
    case Answer::Two:
    case Answer::NotANumber:
        return;
    }
}

} // namespace records
