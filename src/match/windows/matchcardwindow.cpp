// SPDX-License-Identifier: GPL-3.0-or-later
#include "match/windows/matchcardwindow.h"

#include "match/random.h"
#include "match/writeup.h"
#include "records/recordfile.h"
#include "records/recordkind.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/filelistbox.h"

#include <QLineEdit>
#include <QPushButton>

namespace match {

MatchCardWindow::MatchCardWindow(const MatchWindowKind& kind)
    : ui::Window(kind.formName, kind.caption, kind.border, kind.clientArea), variant_(kind.variant) {
    ui::Look vs = ui::withFont("MS Sans Serif", 12);
    vs.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // clang-format off
    //                                 name       caption            left   top  width height
    Frame1   = ui::frame(this,        "Frame1",   "Wrestler 1",      {0,      0, 2295, 1935});
    File1    = new ui::FileListBox(Frame1, "File1");  File1->setGeometry(ui::Twips{120, 240, 2055, 1620}.pixels());
    Frame2   = ui::frame(this,        "Frame2",   "Wrestler 2",      {2400,   0, 2175, 1935});
    File2    = new ui::FileListBox(Frame2, "File2");  File2->setGeometry(ui::Twips{120, 240, 1935, 1620}.pixels());
    Frame3   = ui::frame(this,        "Frame3",   "Referee",         {0,   1920, 2295, 1215});
    File3    = new ui::FileListBox(Frame3, "File3");  File3->setGeometry(ui::Twips{120, 240, 2055,  840}.pixels());
    Frame4   = ui::frame(this,        "Frame4",   "Announcer",       {2400, 1920, 2175, 1215});
    File4    = new ui::FileListBox(Frame4, "File4");  File4->setGeometry(ui::Twips{120, 240, 1935,  840}.pixels());
    Frame5   = ui::frame(this,        "Frame5",   "Commentator",     {0,   3120, 2295, 1215});
    File5    = new ui::FileListBox(Frame5, "File5");  File5->setGeometry(ui::Twips{120, 240, 2055,  840}.pixels());
    Text1    = ui::textBox(this,      "Text1",    "",                {2400, 3360, 2055,  285});
    Label1   = ui::label(this,        "Label1",   "VS",              {3000, 3720,  855,  375}, vs);
    Text2    = ui::textBox(this,      "Text2",    "",                {2400, 4080, 2055,  285});
    Label2   = ui::label(this,        "Label2",   "Referee:",        {0,   4440,  615,  255});
    Text3    = ui::textBox(this,      "Text3",    "",                {720,  4440, 1575,  285});
    Label3   = ui::label(this,        "Label3",   "Announcer:",      {0,   4800,  855,  255});
    Text4    = ui::textBox(this,      "Text4",    "",                {840,  4800, 1455,  285});
    Label4   = ui::label(this,        "Label4",   "Commentator:",    {0,   5160, 1095,  255});
    Text5    = ui::textBox(this,      "Text5",    "",                {1080, 5160, 1215,  285});
    Command1 = ui::commandButton(this, "Command1", "Run and Save Match", {2400, 4440, 2055, 255});
    // clang-format on
    // The two name boxes stand under the officials' lists, not beside a label
    // of their own: they are read out as the wrestler they show.
    Text1->setAccessibleName(Frame1->caption());
    Text2->setAccessibleName(Frame2->caption());

    connect(File1, &ui::FileListBox::Click, this, &MatchCardWindow::File1_Click);
    connect(File2, &ui::FileListBox::Click, this, &MatchCardWindow::File2_Click);
    connect(File3, &ui::FileListBox::Click, this, &MatchCardWindow::File3_Click);
    connect(File4, &ui::FileListBox::Click, this, &MatchCardWindow::File4_Click);
    connect(File5, &ui::FileListBox::Click, this, &MatchCardWindow::File5_Click);
    connect(Command1, &QPushButton::clicked, this, &MatchCardWindow::Command1_Click);
}

void MatchCardWindow::load() {
    // The lists are read once, here: the window has no timer.
    File1->setPattern(records::listPattern(".wre"));
    File2->setPattern(records::listPattern(".wre"));
    File3->setPattern(records::listPattern(".ref"));
    File4->setPattern(records::listPattern(".ann"));
    File5->setPattern(records::listPattern(".comm"));
}

void MatchCardWindow::showName(const ui::FileListBox* list, QLineEdit* box) {
    // A file that cannot be read, or holds no field, empties the box.
    box->setText(records::readFields(list->fileName(), 1).value.fields.value(0));
}

void MatchCardWindow::File1_Click() { showName(File1, Text1); }
void MatchCardWindow::File2_Click() { showName(File2, Text2); }
void MatchCardWindow::File3_Click() { showName(File3, Text3); }
void MatchCardWindow::File4_Click() { showName(File4, Text4); }
void MatchCardWindow::File5_Click() { showName(File5, Text5); }

void MatchCardWindow::Command1_Click() {
    for (const QLineEdit* box : {Text1, Text2, Text3, Text4, Text5}) {
        if (box->text().isEmpty()) {
            ui::messageBox(" Please make sure you selected a person from each box!");
            return;
        }
    }

    // The names come from the chosen files, not from the boxes; each record is
    // read as far as its kind goes, and a file that cannot be read gives empty
    // fields. No script names the commentator, who is read like the others.
    using records::readRecord;
    using records::StaffField;
    using records::WrestlerField;
    const MatchCard card{readRecord<WrestlerField>(File1->fileName()),
                         readRecord<WrestlerField>(File2->fileName()),
                         readRecord<StaffField>(File3->fileName()), readRecord<StaffField>(File4->fileName()),
                         readRecord<StaffField>(File5->fileName())};

    const QString path = records::recordFileName(ui::inputBox("Match Filename:"), ".txt");
    const records::Result nameAllowed = records::checkSaveName(path);

    // Each card that passes the check takes its two draws, script then rating,
    // whether or not the write-up can be saved (a refused name included), so
    // the n-th such card of a run always gets the same script and rating.
    Generator& generator = programGenerator();
    const int scriptDraw = generator.draw(variant_.scriptDraws());
    const int ratingDraw = generator.draw(kRatings);
    if (!ui::succeeded(nameAllowed))
        return;
    if (!ui::succeeded(records::appendRecord(path, writeUpLines(variant_, card, scriptDraw, ratingDraw))))
        return;
    ui::messageBox("Your Match is saved");
    unload();
}

} // namespace match
