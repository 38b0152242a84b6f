// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>

// Entries of a working folder that are not regular files, as a user's folder
// may hold them.
enum class SpecialEntry { Fifo, Socket, LinkToDevZero, Folder };
Q_DECLARE_METATYPE(SpecialEntry)

// Makes `name` (relative to the current directory) an entry of that kind;
// fails the current test when it cannot.
void makeSpecialEntry(const QString& name, SpecialEntry kind);

// The words a message uses for an entry of that kind ("a FIFO ...").
QString specialEntryWord(SpecialEntry kind);

// True when `name` is still an entry of that kind (not replaced by a file).
bool isSpecialEntry(const QString& name, SpecialEntry kind);

// Ends the test program if the test case does not finish in time, so an
// operation that blocks fails the run instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds = 30);
    ~Watchdog();
};
