// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ui {

// The title every input box and message box shows: the product name and version.
QString applicationTitle();

// A modal input box: the typed text on OK (or Enter); the empty text on
// Cancel, Escape or closing the box.
QString inputBox(const QString& question);

// A modal message box with one text and an OK button.
void messageBox(const QString& text);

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
