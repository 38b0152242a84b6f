// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/editors/editorwindow.h"

#include "records/recordkind.h"
#include "ui/filelistbox.h"
#include "ui/timer.h"

#include <QLineEdit>

namespace records {

// Keeps an editor's file list filtered, refreshed by a timer and tied to its delete box, provided
// the derived constructor creates File1 before it calls wireFileList.
EditorWindow::EditorWindow(const QString& formName, const QString& caption, ui::BorderStyle border,
                           ui::Twips clientArea, QString extension, PatternSet patternSet)
    : ui::Window(formName, caption, border, clientArea), extension_(std::move(extension)),
      patternSet_(patternSet) {}

void EditorWindow::wireFileList(QLineEdit* deleteBox) {
    deleteBox_ = deleteBox;
    // The pattern is set here or in load(), depending on patternSet_, so the list stays unfiltered
    // until load() runs in the OnLoad case.
    if (patternSet_ == PatternSet::WithLayout)
        File1->setPattern(listPattern(extension_));
    Timer1 = new ui::Timer(this, "Timer1", kRefreshIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &EditorWindow::Timer1_Timer);
    connect(File1, &ui::FileListBox::Click, this, &EditorWindow::File1_Click);
}

void EditorWindow::load() {
    if (patternSet_ == PatternSet::OnLoad)
        File1->setPattern(listPattern(extension_));
}

void EditorWindow::Timer1_Timer() { File1->refresh(); }

// A derived override, such as Form18's, replaces this through the same connection and must fill
// the delete box itself.
void EditorWindow::File1_Click() { deleteBox_->setText(File1->fileName()); }

} // namespace records
