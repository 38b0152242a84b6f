// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records/editors/editorwindow.h"
#include "ui/twips.h"

class QLineEdit;
class QPushButton;

namespace ui {
class FileListBox;
class Frame;
class Timer;
} // namespace ui

namespace records {

// What a staff window's Delete shows when the delete itself fails.
enum class DeleteStyle {
    ReportsFailures, // a failed delete shows its reason
    TrapsToError,    // a failed delete shows the other-answer message
};

// What sets one staff window (referees, announcers, commentators) apart.
struct StaffKind {
    QString formName;
    QString caption;
    ui::Twips clientArea;
    QString extension; // also gives the list pattern

    QString frame1Caption;
    ui::Twips frame1;
    QString nameDefault;
    QString saveCaption;
    ui::Twips saveButton; // in Frame1
    QString frame2Caption;
    ui::Twips frame2;

    QString saveQuestion;
    QString fileNameQuestion;
    QString savedMessage;
    QString deleteQuestion;
    QString deletedMessage;
    QString otherAnswerMessage; // for a delete answer other than "1" and "2"
    DeleteStyle deleteStyle;
};

// A staff editor: the list of its kind's files, a frame that makes a record
// of a name and a heel or face letter, and a frame that deletes the file
// named in its delete box.
class StaffEditor : public EditorWindow {
    Q_OBJECT
public:
    explicit StaffEditor(const StaffKind& kind);

    ui::Frame* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    ui::Frame* Frame2;
    QLineEdit* Text3;
    QPushButton* Command2;

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    const StaffKind& kind_;
};

} // namespace records
