// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The user's home folder: HOME when it is an absolute path, otherwise the one
// the password database names; empty when neither names one.
QString homeFolder();

// The e-fed folder the desktop menu starts the program in: a folder of its
// own under the user's documents folder; empty when there is no home folder.
// Sets HOME to homeFolder() when it differs, so that the toolkit finds the
// user's folders in the same home.
QString documentsEfedFolder();

// Reads the command line before the application starts, so that --help and
// --version answer without a display (`arguments` with the program name first):
//   grx [FOLDER]     works in FOLDER, created when missing; without it, in
//                    the current folder
//   grx --documents  works in the documents e-fed folder, made and seeded with
//                    the sample e-fed on first use
//   --check-browser  loads the browser's engine and says whether the browser
//                    can start, and ends (`*checkBrowser` is set; the caller
//                    answers it)
//   --random-draws   draws from a sequence seeded from the system's random
//                    source, in place of the same sequence at every start
//   --seed N         draws from the sequence of seed N
//   --help, --version
// Makes the chosen folder the working folder. Returns the exit status when
// the program should end here (help, version, a usage error, a folder that
// cannot be made or entered, or --documents without a home folder, each told
// on the standard streams), and nothing
// when it should go on and show its windows.
std::optional<int> applyCommandLine(const QStringList& arguments, bool* checkBrowser = nullptr);

// Copies the sample e-fed's record files into `folder`, leaving any file that
// is already there untouched. False, with the reason in `error`, when a file
// cannot be copied.
bool seedSampleEfed(const QString& folder, QString* error);

} // namespace app
