// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/result.h"

#include <QString>
#include <QStringList>

namespace browser {

class Engine;

// The browser engine module, loaded on first use and kept for the rest of the
// run; when it cannot be had, the error says why.
using LoadedEngine = files::ResultOf<Engine*>;
LoadedEngine loadEngine();

// The path of the module file that loadEngine would load, found and its
// description read but not loaded; when there is none, the error says why.
using FoundModule = files::ResultOf<QString>;
FoundModule findEngineModule();

// The module's file name, without the platform's suffix.
inline constexpr const char* kEngineModule = "grx-webengine";

// Where the module is looked for, in order: beside the program (the build
// tree), then the installed plugin folder.
QStringList engineDirectories();
// Replaces the folders looked in (an empty list restores the default ones).
void setEngineDirectories(const QStringList& directories);

} // namespace browser
