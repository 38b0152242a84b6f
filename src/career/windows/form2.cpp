// SPDX-License-Identifier: GPL-3.0-or-later
#include "career/windows/form2.h"

#include "career/careervalues.h"
#include "files/deletebyname.h"
#include "records/editors/editorkit.h"
#include "records/recordkind.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QLineEdit>
#include <QPushButton>

namespace career {

namespace {
// Shared by the base window and the save handler, so both work with the same kind of file.
const QString kExtension = ".wpf";
} // namespace

Form2::Form2()
    : records::EditorWindow("Form2", "Game Players", ui::BorderStyle::FixedSingle, {1275, 1635, 4545, 3555},
                            kExtension) {
    // Frame1 comes first so that it is drawn behind the boxes over it; they
    // belong to the window, not to the frame.
    // clang-format off
    //                                  name        caption or text         left   top  width height
    File1    = ui::fileListBox(this,   "File1",                            {0,      0, 4455, 1425});
    Frame1   = ui::frame(this,         "Frame1",   "Save Player",          {0,   1440, 4455, 1335});
    // These six boxes are the source of a saved record; Command1_Click depends on which box holds
    // which field.
    Text1    = ui::textBox(this,       "Text1",    "Wrestler's Name",      {120, 1680, 2055,  285});
    Text2    = ui::textBox(this,       "Text2",    "Energy (500-1000)",    {120, 2040, 2055,  285});
    Text3    = ui::textBox(this,       "Text3",    "Wrestlers Finisher",   {120, 2400, 2055,  285});
    Text4    = ui::textBox(this,       "Text4",    "Money (1000-5000)",    {2280, 1680, 2055, 285});
    Text5    = ui::textBox(this,       "Text5",    "Wins",                 {2280, 2040,  735, 285});
    Text6    = ui::textBox(this,       "Text6",    "Loses",                {2280, 2400,  735, 285});
    Command1 = ui::commandButton(this, "Command1", "Save Wrestler",        {3120, 2040, 1215, 375});
    Frame2   = ui::frame(this,         "Frame2",   "Delete Player",        {0,   2760, 4455,  735});
    // Placed relative to Frame2, unlike the boxes above: left 120, top 240 in a frame at top 2760
    // is 120, 3000 in the window.
    Text7    = ui::textBox(Frame2,     "Text7",    "",                     {120,  240, 2055,  285});
    Command2 = ui::commandButton(Frame2, "Command2", "Delete",              {2400, 240, 1455,  375});
    // clang-format on

    wireFileList(Text7);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
}

// Nothing is written until the last step, so each earlier return leaves the disk as it was and the
// boxes filled for another try.
void Form2::Command1_Click() {
    // Money goes first, then energy. Both are plain strings, so a swap would still compile: money
    // 3000 with energy 750 passes, but swapped, 750 would be tested as money and refused for being
    // under 1000.
    if (!careerValuesAccepted(Text4->text(), Text2->text())) {
        ui::messageBox("Please fill in the Energy/Money field with the appropiate Numbers");
        return;
    }
    // Only exactly "2" says no; every other answer, Cancel included, goes on.
    if (records::numberedPrompt("Are you sure you want to make this wrestler? Yes(1), No(2)",
                                records::Comparison::AsText) == records::Answer::Two)
        return;
    const QString path = records::recordFileName(ui::inputBox("Wrestlers Filename:"), kExtension);
    if (!records::succeeded(records::checkSaveName(path)))
        return;
    // The order is that of the player's fields: name, energy, finisher, money, wins, losses. Only
    // energy and money have been range-checked.
    const QStringList fields = records::recordOf<records::PlayerField>(
        {Text1->text(), Text2->text(), Text3->text(), Text4->text(), Text5->text(), Text6->text()});
    if (!records::succeeded(records::appendRecord(path, fields)))
        return;
    ui::messageBox("The File is saved.");
}

// An unclear answer stops here, whereas in Command1_Click it goes on: "yes" saves a player but
// deletes none.
void Form2::Command2_Click() {
    const records::Answer answer = records::numberedPrompt(
        "Are you sure you want to delete this player? Yes(1), No(2)", records::Comparison::AsNumber);
    // 1 and any other number delete; 2 and an answer that is no number do not.
    if (answer == records::Answer::One || answer == records::Answer::Other) {
        // The name is passed as it stands in the box; kExtension is not added here.
        if (records::succeeded(files::deleteByName(Text7->text())))
            ui::messageBox("Your Player has been deleted");
    }
    // Reached on every path, so the name is also cleared after a declined or failed deletion.
    Text7->clear();
}

} // namespace career
