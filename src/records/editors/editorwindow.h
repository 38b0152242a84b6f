// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/window.h"

class QLineEdit;

namespace ui {
class FileListBox;
class Timer;
} // namespace ui

namespace records {

// How often every editor's file list looks at the folder again, in ms.
inline constexpr int kRefreshIntervalMs = 1000;

// When an editor's list takes its kind's pattern.
enum class PatternSet {
    OnLoad,     // in the window's Load handling
    WithLayout, // as the window is laid out (a window with no Load handling)
};

// What every record editor shares: the list of its kind's files (File1), the
// timer that refreshes it once a second (Timer1), and the click on the list
// that puts the chosen name into the delete box. A window lays out its
// controls, File1 among them, then calls wireFileList().
class EditorWindow : public ui::Window {
    Q_OBJECT
public:
    void load() override;

    ui::FileListBox* File1 = nullptr;
    ui::Timer* Timer1 = nullptr;

protected:
    // `extension` is the kind's, which gives File1's pattern.
    EditorWindow(const QString& formName, const QString& caption, ui::BorderStyle border,
                 ui::Twips clientArea, QString extension, PatternSet patternSet = PatternSet::OnLoad);

    // After the layout: makes Timer1 and wires it and File1. A click on File1
    // fills `deleteBox` with the chosen name (a window that does more on the
    // click gives its own File1_Click).
    void wireFileList(QLineEdit* deleteBox);

protected slots:
    void Timer1_Timer();
    virtual void File1_Click();

private:
    QString extension_;
    PatternSet patternSet_;
    QLineEdit* deleteBox_ = nullptr;
};

} // namespace records
