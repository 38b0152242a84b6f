// SPDX-License-Identifier: GPL-3.0-or-later
#include "workdir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

WorkDir::WorkDir() : oldCwd_(QDir::currentPath()), oldXdgDataHome_(qgetenv("XDG_DATA_HOME")) {
    QVERIFY(dir_.isValid());
    QDir(dir_.path()).mkpath(".trash-home");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + "/.trash-home"));
    QDir(dir_.path()).mkpath("work");
    QDir::setCurrent(dir_.path() + "/work");
}

WorkDir::~WorkDir() {
    QDir::setCurrent(oldCwd_);
    if (oldXdgDataHome_.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldXdgDataHome_);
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
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

bool WorkDir::exists(const QString& name) const { return QFile::exists(QDir::current().filePath(name)); }

QStringList WorkDir::files() const {
    return QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
