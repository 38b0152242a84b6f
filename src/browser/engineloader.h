// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace browser {

class Engine;

// The browser engine module, loaded on first use and kept for the rest of the
// run. `engine` is null when it cannot be had, and `error` then says why.
struct LoadedEngine {
    Engine* engine = nullptr;
    QString error;
};
LoadedEngine loadEngine();

// The module file that loadEngine would load, found and its description read
// but not loaded; `path` is empty when there is none, and `error` says why.
struct FoundModule {
    QString path;
    QString error;
};
FoundModule findEngineModule();

// The module's file name, without the platform's suffix.
inline constexpr const char* kEngineModule = "grx-webengine";

// Where the module is looked for, in order: beside the program (the build
// tree), then the installed plugin folder.
QStringList engineDirectories();
// Replaces the folders looked in (an empty list restores the default ones).
void setEngineDirectories(const QStringList& directories);

} // namespace browser
