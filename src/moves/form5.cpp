// SPDX-License-Identifier: GPL-3.0-or-later
#include "moves/form5.h"

#include "files/deletebyname.h"
#include "moves/promptchain.h"
#include "records/editors/editorkit.h"
#include "records/numbers.h"
#include "records/recordkind.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <iterator>

namespace moves {

namespace {

// Builds the gimmick editor and runs its two actions, saving and deleting. A save goes through a
// confirmation, a check of the typed move count and then a chain of input boxes that ends in one
// appended record. kMoveRows drives that path: its size sets the highest count, its prompts become
// the questions, and the row of the last move gives the closing message. A delete asks for
// confirmation too, then works on the name in the delete box, which a click in the file list fills
// in through the base class.
const QString kExtension = QStringLiteral(".gim");

// One row for each number of moves: the question for that move, and the
// message shown after a save of that many moves.
struct MoveRow {
    const char* prompt;
    const char* saved;
};
// clang-format off
constexpr MoveRow kMoveRows[] = {
    {"First Move:",   " Your Match is saved"},
    {"Second Move:",  "Your Match is saved"},
    {"Third Move:",   "Your Match is saved"},
    {"Fourth Move:",  "Your Match is saved"},
    {"Fifth Move:",   "Your Match is saved"},
    {"Sixth Move:",   "Your Match is saved"},
    {"Seventh Move:", "Your Match is saved"},
    {"Eight Move:",   "Your Match is saved"},
    {"Ninth Move:",   "Your Match is saved"},
    {"Tenth Move:",   "Your Match is saved"},
};
// clang-format on
constexpr int kMostMoves = int(std::size(kMoveRows));
// Fields before FirstMove are not moves, so they are subtracted. Adding a row without widening
// GimmickField, or the reverse, stops the build.
static_assert(kMostMoves == records::fieldCount<records::GimmickField>() -
                                static_cast<int>(records::GimmickField::FirstMove),
              "one row for each move a gimmick can hold");

// The number of moves typed in the Moves box: a whole number from 1 to 10, or 0
// for anything else.
int movesWanted(const QString& text) {
    const std::optional<double> n = records::readNumber(text);
    // The range is tested before the cast, so the int conversion always fits. "3" gives 3, while
    // "2.5" differs from its floor and gives 0, as do "0" and "11".
    if (!n || *n != std::floor(*n) || *n < 1 || *n > kMostMoves)
        return 0;
    return int(*n);
}

const QString kLabel1 = QStringLiteral(
    "READ ME BEFORE MAKING A MOVE!!!      When you make a move, Put \";w1$;\" for attacker, and \";w2$;\" "
    "for reciever.  Otherwise, your wrestlers WILL NOT be involved in the match!!!");

} // namespace

Form5::Form5()
    : records::EditorWindow("Form5", "Gimmicks", ui::BorderStyle::FixedSingle, {3120, 1875, 3885, 4515},
                            kExtension) {
    // clang-format off
    //                                    name        caption or text     left   top  width height
    File1    = ui::fileListBox(this,      "File1",                        {0,      0, 3855, 2010});
    Frame1   = ui::frame(this,            "Frame1",   "Make Gimmick",     {0,   2040, 1695, 1455});
    Text1    = ui::textBox(Frame1,        "Text1",    "Moves (1-10)",     {120,  240, 1455,  285});
    Text2    = ui::textBox(Frame1,        "Text2",    "Gimmick Name",     {120,  600, 1455,  285});
    Command1 = ui::commandButton(Frame1,  "Command1", "Save Gimmick",     {120,  960, 1455,  375});
    Label1   = ui::label(this,            "Label1",   kLabel1,            {1800, 2040, 2055, 1575});
    Frame2   = ui::frame(this,            "Frame2",   "Delete Gimmick",   {0,   3600, 3855,  855});
    Text3    = ui::textBox(Frame2,        "Text3",    "",                 {120,  360, 1575,  285});
    Command2 = ui::commandButton(Frame2,  "Command2", "Delete",           {1920, 360, 1335,  255});
    // clang-format on
    Label1->setWordWrap(true);

    // Must follow the creation of File1 and Text3: the base class connects to the list and keeps
    // the box to write chosen names into.
    wireFileList(Text3);
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
}

void Form5::Command1_Click() {
    // Compared as text, so only the exact answer "1" goes on; Cancel gives an empty answer and
    // stops here.
    if (records::numberedPrompt("Are you sure you want to make a gimmick, Yes(1), No(2)?",
                                records::Comparison::AsText) != records::Answer::One)
        return;

    // From here on n is 1 to 10, which keeps both the prompt loop and kMoveRows[n - 1] inside the
    // table.
    const int n = movesWanted(Text1->text());
    if (n == 0) {
        ui::messageBox(" Please Put a Number of moves between 1 and 10!!!");
        return;
    }

    PromptChain chain{"File Name:", kExtension, {}};
    for (int i = 0; i < n; ++i)
        chain.linePrompts.append(QString::fromLatin1(kMoveRows[i].prompt));
    // The gimmick name leads the record, ahead of the answers: a count of 3 appends four lines,
    // the name and three moves. On false the failure has already been reported, so nothing more is
    // shown.
    if (askAndAppend(chain, {Text2->text()}))
        ui::messageBox(QString::fromLatin1(kMoveRows[n - 1].saved));
}

void Form5::Command2_Click() {
    if (records::numberedPrompt("Are you sure you want to delete this gimmick? Yes(1), No(2)",
                                records::Comparison::AsText) != records::Answer::One)
        return;
    // An empty box or a name that matches no file is reported as such.
    if (records::succeeded(files::deleteByName(Text3->text())))
        ui::messageBox("Your Gimmick has been deleted");
}

} // namespace moves
