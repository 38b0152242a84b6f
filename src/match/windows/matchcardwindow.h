// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace ui {
class FileListBox;
class Frame;
class Label;
} // namespace ui

namespace match {

struct MatchVariant;

// What sets one match card window apart from its twin.
struct MatchWindowKind {
    QString formName;
    QString caption;
    ui::BorderStyle border;
    ui::Twips clientArea;
    const MatchVariant& variant;
};

// A match card window: five file lists for the two wrestlers and the three
// officials, five boxes showing the chosen names, and "Run and Save Match",
// which writes a write-up of the card.
class MatchCardWindow : public ui::Window {
    Q_OBJECT
public:
    explicit MatchCardWindow(const MatchWindowKind& kind);
    void load() override;

    ui::Frame* Frame1;
    ui::FileListBox* File1;
    ui::Frame* Frame2;
    ui::FileListBox* File2;
    ui::Frame* Frame3;
    ui::FileListBox* File3;
    ui::Frame* Frame4;
    ui::FileListBox* File4;
    ui::Frame* Frame5;
    ui::FileListBox* File5;
    QLineEdit* Text1;
    ui::Label* Label1;
    QLineEdit* Text2;
    ui::Label* Label2;
    QLineEdit* Text3;
    ui::Label* Label3;
    QLineEdit* Text4;
    ui::Label* Label4;
    QLineEdit* Text5;
    QPushButton* Command1;

private slots:
    void File1_Click();
    void File2_Click();
    void File3_Click();
    void File4_Click();
    void File5_Click();
    void Command1_Click();

private:
    // Shows the name (the first field) of the file chosen in `list` in `box`.
    static void showName(const ui::FileListBox* list, QLineEdit* box);

    const MatchVariant& variant_;
};

} // namespace match
