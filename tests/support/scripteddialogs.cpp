// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripteddialogs.h"

#include "program.h"

// Takes the place of the program's dialog backend from construction to destruction, then puts the
// previous one back, so nested instances must end in reverse order. Each box shown adds one entry
// to the log and one to the list of open windows.
ScriptedDialogs::ScriptedDialogs() : previous_(ui::setDialogBackend(this)) {}

ScriptedDialogs::~ScriptedDialogs() { ui::setDialogBackend(previous_); }

ScriptedDialogs& ScriptedDialogs::answer(const QString& text) {
    answers_.enqueue(text);
    return *this;
}

QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    // The prefix is nine characters long: "message: Done" gives "Done".
    for (const QString& entry : log_)
        if (entry.startsWith("message: "))
            texts.append(entry.mid(9));
    return texts;
}

QString ScriptedDialogs::faults() const {
    QStringList faults;
    for (const QString& q : unanswered_)
        faults.append("no scripted answer for: " + q);
    for (const QString& a : answers_)
        faults.append("answer left over: " + a);
    return faults.join('\n');
}

QString ScriptedDialogs::inputBox(const QString& question) {
    log_.append("input: " + question);
    windowsOpen_.append(openWindowNames());
    if (answers_.isEmpty()) {
        // The caller still gets a null string and runs on.
        unanswered_.append(question);
        return QString();
    }
    return answers_.dequeue();
}

void ScriptedDialogs::messageBox(const QString& text) {
    log_.append("message: " + text);
    windowsOpen_.append(openWindowNames());
}
