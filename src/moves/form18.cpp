// SPDX-License-Identifier: GPL-3.0-or-later
#include "moves/form18.h"

#include "files/deletebyname.h"
#include "moves/promptchain.h"
#include "records/editors/editorkit.h"
#include "records/recordfile.h"
#include "records/recordkind.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace moves {

namespace {

const QString kExtension = QStringLiteral(".gml");

// Every move list holds this many moves: a save asks for them all and a view
// always shows them all.
constexpr int kMovesInList = records::fieldCount<records::MoveListField>();

// "FileName:", then "Move 1:" to "Move 20:".
PromptChain moveListChain() {
    PromptChain chain{"FileName:", kExtension, {}};
    for (int i = 1; i <= kMovesInList; ++i)
        chain.linePrompts.append(QStringLiteral("Move %1:").arg(i));
    return chain;
}

const QString kLabel1 = QStringLiteral(
    "To make a move, do the following...  In place of Wrestler 1's name put \";w1$;\" in place of "
    "wrestler 2's name put \";w2$;\"  In place of Refs name put \";refname$;\" and for commentator put "
    "\";comm$;\"");

} // namespace

Form18::Form18()
    : records::EditorWindow("Form18", "Move Lists (each holds 20 moves)", ui::BorderStyle::Sizable,
                            {2025, 1605, 4230, 5160}, kExtension, records::PatternSet::WithLayout) {
    // clang-format off
    //                                    name        caption             left   top  width height
    File1    = ui::fileListBox(this,      "File1",                        {120,    0, 3975, 2595});
    Frame1   = ui::frame(this,            "Frame1",   "Add Move List",    {120, 2640, 1935, 1215});
    Command1 = ui::commandButton(Frame1,  "Command1", "Add",              {120,  360, 1575,  375});
    Frame2   = ui::frame(this,            "Frame2",   "View Move List",   {2160, 2640, 2055,  735});
    Combo1   = ui::comboBox(Frame2,       "Combo1",                       {120,  240, 1815,  315});
    Label1   = ui::label(this,            "Label1",   kLabel1,            {2160, 3360, 2055, 1695});
    Frame3   = ui::frame(this,            "Frame3",   "Delete Move List", {120, 3840, 1935, 1215});
    Text1    = ui::textBox(Frame3,        "Text1",    "",                 {120,  360, 1695,  285});
    Command2 = ui::commandButton(Frame3,  "Command2", "Delete",           {120,  720, 1575,  375});
    // clang-format on
    Label1->setWordWrap(true);

    wireFileList(Text1);
    connect(Command1, &QPushButton::clicked, this, &Form18::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form18::Command2_Click);
}

void Form18::File1_Click() {
    const QString name = File1->fileName();
    // Moves past the end of the file, or of a file that cannot be read, show
    // as empty items: the list always has twenty.
    const records::ReadResult read = records::readFields(name, kMovesInList);
    Combo1->clear();
    Combo1->addItems(read.value.fields);
    Combo1->setCurrentIndex(0);
    Text1->setText(name);
    ui::succeeded(read);
}

void Form18::Command1_Click() {
    // Only 1 and an answer that is no number at all (Cancel included) go on to
    // the save; 2 and every other number end here.
    const records::Answer answer = records::numberedPrompt(
        "Are you sure you want to make this movelist? Yes(1), No(2)", records::Comparison::AsNumber);
    if (answer != records::Answer::One && answer != records::Answer::NotANumber)
        return;
    if (askAndAppend(moveListChain()))
        ui::messageBox("Your Move List is saved!");
}

void Form18::Command2_Click() {
    // No question first; an empty box or a name that matches no file is
    // reported, and a delete that works says nothing.
    records::succeeded(files::deleteByName(Text1->text()));
}

} // namespace moves
