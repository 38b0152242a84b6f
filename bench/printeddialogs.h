// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs.h"

#include <QString>

#include <cstdio>

namespace bench {

// Boxes printed on the error stream instead of shown: a timed run has no one
// to press OK. An input box is answered with Cancel.
class PrintedDialogs : public ui::DialogBackend {
public:
    QString inputBox(const QString& question) override {
        std::fprintf(stderr, "input box: %s\n", qPrintable(question));
        return QString();
    }
    void messageBox(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
};

} // namespace bench
