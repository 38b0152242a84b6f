// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace files {
struct Result;
}

namespace ui {

// The title every input box and message box shows: the product name and version.
QString applicationTitle();

// A modal input box: the typed text on OK (or Enter); the empty text on
// Cancel, Escape or closing the box.
QString inputBox(const QString& question);

// A modal message box with one text and an OK button.
void messageBox(const QString& text);

// The one place a failure reaches the user: shows the failure's message
// (which names the file and the reason) in a message box and returns false;
// returns true, showing nothing, when `result` succeeded. A delete that kept
// a file (no trash took it) has failed, so a window never says that file is
// deleted.
bool succeeded(const files::Result& result);

// What lies behind inputBox and messageBox. The real one shows Qt's boxes;
// tests install a scripted one that answers from a queue.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual QString inputBox(const QString& question) = 0;
    virtual void messageBox(const QString& text) = 0;
};

// Installs a backend (nullptr restores the real boxes); returns the previous one.
DialogBackend* setDialogBackend(DialogBackend* backend);

} // namespace ui
