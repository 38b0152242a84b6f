// SPDX-License-Identifier: GPL-3.0-or-later
#include "workdir.h"

#include "ui/folderlisting.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#ifdef Q_OS_WIN
#include "files/windows/recyclebin.h"

#include <windows.h>
#else
#include <cstdio>
#include <ftw.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Names on Windows are UTF-16 text, so the temporary folder's own removal
// reaches them all.
void removeBelow(const QByteArray&) {}

// The bin of the innermost living WorkDir.
QString binFolder;

// A Recycle Bin that keeps every file it is given, as the system's does on a
// local drive: it tells the sink of the delete with the recycle flag, keeps
// the file when the sink refuses, and else moves it into binFolder under a
// free name ("name", "name (2)", ...).
HRESULT testBin(const std::wstring& path, IFileOperationProgressSink* sink) {
    const HRESULT asked = sink->PreDeleteItem(TSF_DELETE_RECYCLE_IF_POSSIBLE, nullptr);
    if (FAILED(asked))
        return asked;
    const QString name = QString::fromStdWString(path.substr(path.find_last_of(L"\\/") + 1));
    QString target = binFolder + '/' + name;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = binFolder + '/' + QStringLiteral("%1 (%2)").arg(name).arg(n);
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    return ::MoveFileExW(path.c_str(), to.c_str(), 0) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
}
#else

// Removes every entry below `root` by its bytes, so names that are not UTF-8
// go too (the temporary folder's own removal goes by text).
void removeBelow(const QByteArray& root) {
    const auto remove = [](const char* path, const struct stat*, int, struct FTW* at) {
        if (at->level > 0)
            ::remove(path);
        return 0;
    };
    ::nftw(root.constData(), remove, 16, FTW_DEPTH | FTW_PHYS);
}
#endif

} // namespace

WorkDir::WorkDir() : oldCwd_(QDir::currentPath()), oldXdgDataHome_(qgetenv("XDG_DATA_HOME")) {
    QVERIFY(dir_.isValid());
    QDir(dir_.path()).mkpath(".trash-home");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + "/.trash-home"));
    QDir(dir_.path()).mkpath("work");
    QDir::setCurrent(dir_.path() + "/work");
#ifdef Q_OS_WIN
    QDir(dir_.path()).mkpath(".recycle-bin");
    oldBin_ = binFolder;
    binFolder = dir_.path() + "/.recycle-bin";
    files::setRecycleShell(testBin);
#endif
}

WorkDir::~WorkDir() {
#ifdef Q_OS_WIN
    // An outer WorkDir gets its bin back; the last one gone, the system's.
    binFolder = oldBin_;
    files::setRecycleShell(binFolder.isEmpty() ? nullptr : testBin);
#endif
    QDir::setCurrent(oldCwd_);
    removeBelow(QFile::encodeName(dir_.path()));
    if (oldXdgDataHome_.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldXdgDataHome_);
#ifdef Q_OS_WIN
    // The file lists watch the folder they read last, and Windows removes a
    // watched folder only once its watch ends: they follow to the old one.
    ui::matchingFiles(QStringLiteral("*"));
#endif
}

void WorkDir::write(const QString& name, const QByteArray& bytes) const {
    QFile f(QDir::current().filePath(name));
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(f.errorString()));
    f.write(bytes);
}

QByteArray WorkDir::read(const QString& name) const {
    QFile f(QDir::current().filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = f.readAll();
    // Null is kept for a failed open, so a zero-byte file must give an empty, non-null array.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

QByteArray WorkDir::binned(const QString& name) const {
#ifdef Q_OS_WIN
    QFile f(dir_.path() + "/.recycle-bin/" + name);
#else
    QFile f(dir_.path() + "/.trash-home/Trash/files/" + name);
#endif
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WorkDir::exists(const QString& name) const { return QFile::exists(QDir::current().filePath(name)); }

QStringList WorkDir::files() const {
    // System adds entries such as FIFOs and sockets; folders stay out.
    return QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
