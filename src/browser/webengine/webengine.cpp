// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/webengine/webengine.h"

#include "browser/webengine/webpageview.h"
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

// Keeps Qt's cache of compiled shaders, which would be written under the
// home, switched off. The engine keeps its certificate store (NSS) in
// ~/.pki/nssdb, as every program on the engine does: the one folder it may
// make there. Set before the engine starts.
void keepTheShaderCacheOff() { QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache); }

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
    keepTheShaderCacheOff();
    return new WebPageView(parent, events);
}

} // namespace browser
