// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program asks of the system about its own process.

#include <QString>

namespace files {

// Sets the process up for writing files, before anything else runs: under a
// file-size limit a write past it then fails with "File too large", which
// every writer reports and cuts back, instead of ending the program in the
// middle of a save.
void prepareFileWrites();

// Where the program was started from a console, its messages (--help,
// --version, usage errors) go there. Only Windows needs this: a program made
// for windows has no console of its own there.
void useStartingConsole();

// The standard output and error take the program's bytes as they are, so
// that --post prints the same bytes on every system: on Windows the C
// runtime would turn each LF into CR LF. Call after useStartingConsole.
void writeStandardStreamsAsBytes();

// The user id the process runs as, as text (for a message).
QString userId();

// Whether the process runs with the system administrator's rights.
bool runsAsAdministrator();

} // namespace files
