#include "browser/engineloader.h"

#include "browser/browserengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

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

} // namespace

QStringList engineDirectories() {
    if (!chosenDirectories().isEmpty())
        return chosenDirectories();
    const QString bin = QCoreApplication::applicationDirPath();
    return {bin + "/plugins", QDir::cleanPath(bin + "/../lib/grx/plugins")};
}

void setEngineDirectories(const QStringList& directories) { chosenDirectories() = directories; }

LoadedEngine loadEngine() {
    // Kept once loaded: the engine cannot be unloaded and loaded again in one run.
    static Engine* loaded = nullptr;
    if (loaded)
        return {loaded, QString()};

    QString path;
    for (const QString& dir : engineDirectories()) {
        path = moduleIn(dir);
        if (!path.isEmpty())
            break;
    }
    if (path.isEmpty())
        return {nullptr, QString("The browser module %1 is not installed (looked in %2).")
                             .arg(QString::fromLatin1(kEngineModule), engineDirectories().join(", "))};

    QPluginLoader loader(path);
    QObject* instance = loader.instance();
    if (!instance)
        return {nullptr,
                QString("The browser module %1 cannot be loaded: %2").arg(path, loader.errorString())};
    auto* engine = qobject_cast<Engine*>(instance);
    if (!engine)
        return {nullptr, QString("%1 is not a browser module of this program.").arg(path)};
    if (const QString reason = engine->unavailableReason(); !reason.isEmpty())
        return {nullptr, reason};
    loaded = engine;
    return {loaded, QString()};
}

} // namespace browser
