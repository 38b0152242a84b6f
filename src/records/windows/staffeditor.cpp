// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/staffeditor.h"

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

// Runs one editor window for several kinds of staff, with captions, questions, messages and some
// positions taken from a StaffKind. The constructor builds the controls from it, and both slots
// read it again on each click. Only a reference is kept, so the StaffKind must outlive the window.
// Saving confirms, asks for a file name, checks it and writes; deleting confirms, then acts on the
// name in Text3.
StaffEditor::StaffEditor(const StaffKind& kind)
    : EditorWindow(kind.formName, kind.caption, ui::BorderStyle::FixedSingle, kind.clientArea,
                   kind.extension),
      kind_(kind) {
    // clang-format off
    //                                      name        caption or text      left   top  width height
    File1    = ui::fileListBox(this,       "File1",                          {0,      0, 3375, 2400});
    // The frame's size comes from the kind but its boxes are fixed, so it must be at least 120 +
    // 1575 = 1695 wide and 600 + 285 = 885 high to show them whole.
    Frame1   = ui::frame(this,             "Frame1",   kind.frame1Caption,   kind.frame1);
    Text1    = ui::textBox(Frame1,         "Text1",    kind.nameDefault,     {120,  240, 1575,  285});
    Text2    = ui::textBox(Frame1,         "Text2",    "Heel(h) Face(f)",    {120,  600, 1575,  285});
    Command1 = ui::commandButton(Frame1,   "Command1", kind.saveCaption,     kind.saveButton);
    Frame2   = ui::frame(this,             "Frame2",   kind.frame2Caption,   kind.frame2);
    Text3    = ui::textBox(Frame2,         "Text3",    "",                   {120,  240, 1575,  285});
    // This fixed button needs a frame2 at least 1800 + 735 = 2535 wide and 240 + 375 = 615 high.
    Command2 = ui::commandButton(Frame2,   "Command2", "Delete",             {1800, 240,  735,  375});
    // clang-format on

    wireFileList(Text3);
    connect(Command1, &QPushButton::clicked, this, &StaffEditor::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &StaffEditor::Command2_Click);
}

void StaffEditor::Command1_Click() {
    switch (numberedPrompt(kind_.saveQuestion, Comparison::AsNumber)) {
    case Answer::Two:
    case Answer::NotANumber:
        return;
    case Answer::Other:
        // A number other than 1 and 2 only warns: the save goes on.
        ui::messageBox("Please Pick a number!");
        break;
    case Answer::One:
        break;
    }
    const QString path = recordFileName(ui::inputBox(kind_.fileNameQuestion), kind_.extension);
    if (!succeeded(checkSaveName(path)))
        return;
    if (succeeded(appendRecord(path, recordOf<StaffField>({Text1->text(), Text2->text()}))))
        ui::messageBox(kind_.savedMessage);
}

void StaffEditor::Command2_Click() {
    // Stricter than the save: an answer of 7 goes on there, but here it shows a message and
    // deletes nothing.
    switch (numberedPrompt(kind_.deleteQuestion, Comparison::AsText)) {
    case Answer::Two:
        return;
    case Answer::Other:
    case Answer::NotANumber:
        ui::messageBox(kind_.otherAnswerMessage);
        return;
    case Answer::One:
        break;
    }
    // The result is kept because the branches below need both its success and its count of kept
    // files.
    const files::DeleteResult deleted = files::deleteByName(Text3->text());
    // With TrapsToError, a failure with kept at 1 shows two messages and one with kept at 0 shows
    // only the last. Under ReportsFailures a failure falls to the else branch, where succeeded
    // shows the reason and the deleted message is skipped.
    if (kind_.deleteStyle == DeleteStyle::TrapsToError && !deleted) {
        // A file that stayed is named with its reason before the window's own
        // error message, which names nothing.
        if (deleted.value.kept > 0)
            ui::succeeded(deleted);
        ui::messageBox(kind_.otherAnswerMessage);
    } else if (succeeded(deleted))
        ui::messageBox(kind_.deletedMessage);
}

} // namespace records
