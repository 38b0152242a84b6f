// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/webengine/webengine.h"

#include "browser/webengine/webpageview.h"
#include "files/home.h"
#include "files/process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>

namespace browser {

namespace {

// The engine's helper process, where the engine looks for it.
QString helperProcess() {
    const QString chosen = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!chosen.isEmpty())
        return chosen;
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/QtWebEngineProcess";
}

// Keeps the engine from writing under the home. Qt's cache of compiled
// shaders is switched off. The engine keeps its certificate store (NSS) in
// HOME/.pki/nssdb, made at the first secure page; it finds the home only
// through HOME, and keeps the store in memory where that folder cannot be
// made. So HOME names /dev/null, under which nothing can be made, for the rest
// of the run: the store may be made at any later page. Set before the engine
// starts, once. The desktop's data folder, which holds the trash, is first
// fixed where it is now, so deletes still reach the user's own trash.
void keepTheHomeUnwritten() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    if (!qgetenv("XDG_DATA_HOME").startsWith('/')) {
        if (const QByteArray data = files::dataHome(); !data.isEmpty())
            qputenv("XDG_DATA_HOME", data);
    }
    qputenv("HOME", "/dev/null");
}

} // namespace

QString WebEngine::unavailableReason() const {
    // Without its helper the engine would end the program instead of refusing.
    const QFileInfo helper(helperProcess());
    if (!helper.isFile() || !helper.isExecutable())
        return QString("The browser engine is not installed: %1 is missing.").arg(helper.filePath()) +
               QString(" Install the Debian package libqt6webenginecore6-bin.");
    return QString();
}

Page* WebEngine::createPage(QWidget* parent, PageEvents* events) {
    // The engine refuses to start its sandbox as root; only then, and only for
    // this run, it goes without one.
    if (files::runsAsAdministrator() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine reports its set-up at length when it starts, and passes on
    // every console message of every page; QT_LOGGING_RULES can still ask
    // for them.
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false\njs=false");
    keepTheHomeUnwritten();
    return new WebPageView(parent, events);
}

} // namespace browser
