// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/process.h"

#include <csignal>
#include <unistd.h>

namespace files {

void prepareFileWrites() { std::signal(SIGXFSZ, SIG_IGN); }

void useStartingConsole() {}

// The C library here writes bytes as they are.
void writeStandardStreamsAsBytes() {}

QString userId() { return QString::number(::getuid()); }

bool runsAsAdministrator() { return ::geteuid() == 0; }

} // namespace files
