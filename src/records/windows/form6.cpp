// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/form6.h"

#include "files/deletebyname.h"
#include "records/editors/editorkit.h"
#include "records/recordkind.h"
#include "ui/accessibility.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QLineEdit>
#include <QPushButton>

namespace records {

namespace {
const QString kExtension = QStringLiteral(".fed");
}

Form6::Form6()
    : EditorWindow("Form6", "Efed Attributes", ui::BorderStyle::FixedSingle, {1755, 1485, 5370, 4740},
                   kExtension) {
    // The boxes of "Make E-fed" stand in another order than the file's fields.
    // clang-format off
    //                                  name        caption or text      left   top  width height
    File1    = ui::fileListBox(this,    "File1",                         {0,      0, 2895, 2400});
    Frame1   = ui::frame(this,          "Frame1",   "Make E-fed",        {3000,  120, 2415, 2415});
    Text1    = ui::textBox(Frame1,      "Text1",    "Presidents Name",   {120,   240, 2175,  285});
    Text5    = ui::textBox(Frame1,      "Text5",    "Presidents Email",  {120,   600, 2175,  285});
    Text2    = ui::textBox(Frame1,      "Text2",    "E-fed Initials",    {120,   960, 2175,  285});
    Text4    = ui::textBox(Frame1,      "Text4",    "Web URL",           {120,  1320, 2175,  285});
    Text3    = ui::textBox(Frame1,      "Text3",    "Efed Name",         {120,  1680, 2175,  285});
    Command1 = ui::commandButton(Frame1, "Command1", "Save E-fed",       {360,  2040, 1575,  255});
    Frame3   = ui::frame(this,          "Frame3",   "Delete E-fed",      {120,  2400, 2415,  975});
    Text11   = ui::textBox(Frame3,      "Text11",   "",                  {120,   240, 2055,  285});
    Command2 = ui::commandButton(Frame3, "Command2", "Delete",           {120,   600, 1335,  255});
    Frame2   = ui::frame(this,          "Frame2",   "View E-fed",        {120,  3360, 5175, 1335});
    Text6    = ui::textBox(Frame2,      "Text6",    "",                  {120,   240, 2295,  285});
    Text7    = ui::textBox(Frame2,      "Text7",    "",                  {120,   600, 2295,  285});
    Text8    = ui::textBox(Frame2,      "Text8",    "",                  {1440,  960, 2295,  285});
    Text9    = ui::textBox(Frame2,      "Text9",    "",                  {2520,  600, 2295,  285});
    Text10   = ui::textBox(Frame2,      "Text10",   "",                  {2520,  240, 2295,  285});
    // clang-format on
    // The view boxes show the fields of the chosen file; nothing labels them.
    ui::nameAfterFields({Text6, Text7, Text8, Text9, Text10}, recordKind(kExtension)->fields);

    wireFileList(Text11);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form6::Command2_Click);
}

// View E-fed: the chosen name into the delete box, its five fields into the
// view boxes. A field the file does not hold empties its box; a file that
// cannot be read empties them all and says why.
void Form6::File1_Click() {
    const QString name = File1->fileName();
    Text11->setText(name);
    const ReadResult read = readFields(name, fieldCount<FedField>());
    QLineEdit* const view[] = {Text6, Text7, Text8, Text9, Text10};
    static_assert(std::size(view) == std::size_t(fieldCount<FedField>()),
                  "one view box for each field, in file order");
    for (int i = 0; i < fieldCount<FedField>(); ++i)
        view[i]->setText(read.value.fields.value(i));
    ui::succeeded(read);
}

// Save E-fed: only 1 saves; any other number is refused with a message.
void Form6::Command1_Click() {
    switch (numberedPrompt("Are you sure you want to make this efed?Yes(1), No(2)", Comparison::AsNumber)) {
    case Answer::Two:
    case Answer::NotANumber:
        return;
    case Answer::Other:
        ui::messageBox(" Uh oh, You did something wrong!! Make sure you filled out everything!!!");
        return;
    case Answer::One:
        break;
    }
    const QString path = recordFileName(ui::inputBox("Federation Filename:"), kExtension);
    if (!succeeded(checkSaveName(path)))
        return;
    const QStringList record =
        recordOf<FedField>({Text1->text(), Text2->text(), Text3->text(), Text4->text(), Text5->text()});
    if (!succeeded(appendRecord(path, record)))
        return;
    ui::messageBox("Your Efed is saved");
}

// Delete E-fed: only 1 deletes; any other number is refused with a message.
// The delete box and the view keep what they show.
void Form6::Command2_Click() {
    switch (numberedPrompt("Are you sure you want to delete this Federation? Yes(1), No(2)",
                           Comparison::AsNumber)) {
    case Answer::Two:
    case Answer::NotANumber:
        return;
    case Answer::Other:
        ui::messageBox("Please select a number!");
        return;
    case Answer::One:
        break;
    }
    if (!succeeded(files::deleteByName(Text11->text())))
        return;
    ui::messageBox("E-fed Deleted!");
}

} // namespace records
