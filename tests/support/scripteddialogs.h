// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs.h"

#include <QQueue>
#include <QStringList>

// Answers the program's input boxes from a queue and records every question
// and message in order, so a test can assert the whole conversation. Installed
// for its lifetime. A question with no answer left is recorded as a fault.
class ScriptedDialogs : public ui::DialogBackend {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queues the answers to the next input boxes, in order.
    ScriptedDialogs& answer(const QString& text);

    // The conversation so far: "input: <question>" and "message: <text>".
    const QStringList& log() const { return log_; }
    // Only the message texts.
    QStringList messages() const;
    // The windows that were open (sorted names) when each entry of the log was
    // shown, in step with log().
    const QList<QStringList>& windowsOpen() const { return windowsOpen_; }
    void clearLog() {
        log_.clear();
        windowsOpen_.clear();
    }

    // Empty when every question found an answer and every answer was used.
    QString faults() const;

    QString inputBox(const QString& question) override;
    void messageBox(const QString& text) override;

private:
    ui::DialogBackend* previous_;
    QQueue<QString> answers_;
    QStringList log_;
    QList<QStringList> windowsOpen_;
    QStringList unanswered_;
};

// Fails the test unless the dialogs were answered exactly as scripted.
#define VERIFY_DIALOGS_DONE(dialogs) QVERIFY2((dialogs).faults().isEmpty(), qPrintable((dialogs).faults()))
