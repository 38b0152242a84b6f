// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary working directory for one test case: made current on
// construction, the old one restored on destruction. The desktop trash is
// pointed inside it too, so deletes in tests never reach the user's trash; on
// Windows deletes go to a Recycle Bin inside it that keeps every file (the
// system's own is back when the WorkDir goes).
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return dir_.path(); }
    // Writes `bytes` to `name` (relative to the directory) as they are.
    void write(const QString& name, const QByteArray& bytes) const;
    // The bytes of `name`; a null array when the file does not exist.
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    // The bytes of the file the bin holds under `name`; a null array when it
    // holds none.
    QByteArray binned(const QString& name) const;
    // The names of the directory's files, sorted, dot files included.
    QStringList files() const;

private:
    QTemporaryDir dir_;
    QString oldCwd_;
    QByteArray oldXdgDataHome_;
    QString oldBin_; // the bin of the WorkDir this one is inside of (Windows)
};
