// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/engineloader.h"

#include "browser/browserengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>

// QtGui's own setter of the context that every later OpenGL context shares.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace browser {

namespace {

QStringList& chosenDirectories() {
    static QStringList directories;
    return directories;
}

// The module file in `dir`, whatever suffix the platform gives modules.
QString moduleIn(const QString& dir) {
    const QDir d(dir);
    for (const QString& name : d.entryList({QString::fromLatin1(kEngineModule) + ".*"}, QDir::Files)) {
        const QString path = d.filePath(name);
        if (QLibrary::isLibrary(path))
            return path;
    }
    return QString();
}

// The engine draws with OpenGL into the program's windows and needs one
// context that every later context shares. Qt makes it at start-up when
// Qt::AA_ShareOpenGLContexts is set before the application object, but then
// every run loads the OpenGL driver (under X, some 60 MB and 30 threads). No
// window of the program uses OpenGL before the browser's, so it is made here,
// just before the engine loads, as the engine itself does when it is loaded
// into a running application.
void shareGraphicsContexts() {
    if (QOpenGLContext::globalShareContext())
        return;
    // Made as Qt makes it at start-up: kept even where the platform has no
    // OpenGL and it cannot be created, because the engine then draws without
    // OpenGL but still expects the context to be there.
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Windows made from now on share with it too. Qt warns that the attribute
    // comes after the application object; here that is meant, so the warning
    // is kept out of the way.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
}

// The Debian package to install for the browser when `error`, the system's
// reason a library could not be loaded, names a library other than the
// module: the package that holds that library, as dpkg knows it, or else
// the one that brings every library the engine needs.
QString packageToInstall(const QString& error) {
    const QString fallback = QStringLiteral("libqt6webenginewidgets6");
    static const QRegularExpression library(QStringLiteral("(lib[A-Za-z0-9_+-]+\\.so[.0-9]*)"));
    QString name;
    for (auto it = library.globalMatch(error); it.hasNext();) {
        const QString found = it.next().captured(1);
        if (!found.startsWith(QLatin1String(kEngineModule)))
            name = found;
    }
    if (name.isEmpty())
        return fallback;
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-S"), QStringLiteral("*/") + name});
    if (!dpkg.waitForFinished(10000) || dpkg.exitStatus() != QProcess::NormalExit || dpkg.exitCode() != 0) {
        dpkg.kill();
        dpkg.waitForFinished(1000);
        return fallback;
    }
    // "package[:arch][, package...]: /path"; diversion lines say "diversion by".
    for (const QString& line : QString::fromLocal8Bit(dpkg.readAllStandardOutput()).split(u'\n')) {
        const int colon = line.indexOf(QLatin1String(": /"));
        if (colon <= 0 || line.startsWith(QLatin1String("diversion ")))
            continue;
        QString package = line.left(colon).section(u',', 0, 0).trimmed();
        package = package.section(u':', 0, 0);
        if (!package.isEmpty())
            return package;
    }
    return fallback;
}

// The loader's reason, with the package that mends it.
QString cannotLoad(const QString& path, const QString& why) {
    const QString reason = why.endsWith(u'.') ? why : why + u'.';
    return QString("The browser module %1 cannot be loaded: %2").arg(path, reason) +
           QString(" Install the Debian package %1.").arg(packageToInstall(why));
}

} // namespace

QStringList engineDirectories() {
    if (!chosenDirectories().isEmpty())
        return chosenDirectories();
    const QString bin = QCoreApplication::applicationDirPath();
    return {bin + "/plugins", QDir::cleanPath(bin + "/../lib/grx/plugins")};
}

void setEngineDirectories(const QStringList& directories) { chosenDirectories() = directories; }

FoundModule findEngineModule() {
#ifdef Q_OS_WIN
    // Qt WebEngine cannot be built with MinGW, the compiler of the Windows
    // build, so that build comes without the module.
    return FoundModule::failure(QStringLiteral("This build of GRX has no browser: its engine, Qt WebEngine, "
                                               "is not available for the Windows build."));
#endif
    QString path;
    for (const QString& dir : engineDirectories()) {
        path = moduleIn(dir);
        if (!path.isEmpty())
            break;
    }
    if (path.isEmpty())
        return FoundModule::failure(
            QString("The browser module %1 is not installed (looked in %2).")
                .arg(QString::fromLatin1(kEngineModule), engineDirectories().join(", ")));

    // The module's description is read without loading it, so that a file
    // that is no module of this program costs nothing.
    QPluginLoader loader(path);
    if (loader.metaData().value("IID").toString() != QLatin1String(GRX_BROWSER_ENGINE_IID)) {
        const QString why = loader.metaData().isEmpty() ? loader.errorString() : "it is no browser module";
        return FoundModule::failure(QString("The browser module %1 cannot be loaded: %2").arg(path, why));
    }
    return FoundModule::success(path);
}

LoadedEngine loadEngine() {
    // Kept once loaded: the engine cannot be unloaded and loaded again in one run.
    static Engine* loaded = nullptr;
    if (loaded)
        return LoadedEngine::success(loaded);

    const FoundModule found = findEngineModule();
    if (!found)
        return LoadedEngine::failure(found.error);
    const QString path = found.value;
    QPluginLoader loader(path);
    shareGraphicsContexts();
    QObject* instance = loader.instance();
    if (!instance)
        return LoadedEngine::failure(cannotLoad(path, loader.errorString()));
    auto* engine = qobject_cast<Engine*>(instance);
    if (!engine)
        return LoadedEngine::failure(
            QString("The browser module %1 cannot be loaded: it is no browser module").arg(path));
    if (const QString reason = engine->unavailableReason(); !reason.isEmpty())
        return LoadedEngine::failure(reason);
    loaded = engine;
    return LoadedEngine::success(loaded);
}

} // namespace browser
