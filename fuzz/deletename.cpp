// SPDX-License-Identifier: GPL-3.0-or-later
// Delete by name with any typed name: nothing outside the working folder is
// ever deleted; an absolute name, or a ".." that climbs above the working
// folder, is refused; a delete that succeeds deleted something. The exact
// name of a file deletes that file alone; otherwise a pattern deletes only
// regular files whose names it matches ignoring case (as the file lists show
// them), and every such file of its folder, so none that a list of it shows
// is left behind.
//
// The sandbox: outside/ holds files that must survive; work/ is the working
// folder, with a subfolder, a link to it, a link to outside/, names in capitals,
// a file named with a star and a FIFO.

#include "check.h"
#include "files/deletebyname.h"
#include "files/wildcard.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& sandbox() {
    static QTemporaryDir dir;
    return dir;
}

QString root() { return sandbox().path(); }

void touch(const QString& path) {
    QFile f(path);
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.write("x\r\n");
}

// Every file of the sandbox but the trash, relative to it.
QStringList allFiles() {
    QStringList files;
    QDirIterator it(root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/trash-home/")))
            files.append(QDir(root()).relativeFilePath(path));
    }
    files.sort();
    return files;
}

void setUp() {
    static bool done = false;
    const QDir r(root());
    if (!done) {
        r.mkpath("outside");
        r.mkpath("work/sub");
        r.mkpath("trash-home");
        QFile::link(r.filePath("work/sub"), r.filePath("work/in"));
        QFile::link(r.filePath("outside"), r.filePath("work/out"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(r.filePath("trash-home")));
        QDir::setCurrent(r.filePath("work"));
        done = true;
    }
    for (const char* name :
         {"outside/a.ref", "outside/b.wre", "a.ref", "work/a.ref", "work/b.wre", "work/.wre", "work/A.REF",
          "work/*.ref", "work/sub/c.ref", "work/sub/a.ref", "work/sub/C.Ref"})
        touch(r.filePath(QString::fromLatin1(name)));
    ::mkfifo(QFile::encodeName(r.filePath("work/fifo.ref")).constData(), 0644);
    QDir(r.filePath("trash-home")).removeRecursively();
    r.mkpath("trash-home");
}

bool climbsAbove(const QString& dirPart) {
    int depth = 0;
    for (const QString& s : dirPart.split(u'/', Qt::SkipEmptyParts)) {
        depth += s == QLatin1String("..") ? -1 : (s == QLatin1String(".") ? 0 : 1);
        if (depth < 0)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 512)
        return 0;
    setUp();
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList before = allFiles();
    QStringList regularBefore;
    for (const QString& f : before)
        if (QFileInfo(QDir(root()).filePath(f)).isFile())
            regularBefore.append(f);
    const files::DeleteResult result = files::deleteByName(name);
    const QStringList after = allFiles();

    QStringList gone;
    for (const QString& f : before)
        if (!after.contains(f))
            gone.append(f);
    const QString last = name.mid(name.lastIndexOf(u'/') + 1);
    const auto fileName = [](const QString& f) { return f.mid(f.lastIndexOf(u'/') + 1); };
    const auto folderOf = [](const QString& f) { return f.left(f.lastIndexOf(u'/') + 1); };
    bool exact = false;
    for (const QString& f : gone) {
        FUZZ_CHECK(f.startsWith(QLatin1String("work/")), "\"%s\" deleted %s outside the working folder",
                   qPrintable(name), qPrintable(f));
        exact = exact || fileName(f) == last;
    }
    FUZZ_CHECK(!exact || gone.size() == 1, "\"%s\" names one file exactly but deleted %d", qPrintable(name),
               int(gone.size()));
    if (!exact) {
        // A pattern takes regular files it matches, and every such file of
        // the folder it deleted from.
        for (const QString& f : gone) {
            FUZZ_CHECK(files::listMatch(fileName(f), last) && regularBefore.contains(f),
                       "\"%s\" deleted %s, which it does not name", qPrintable(name), qPrintable(f));
            for (const QString& g : regularBefore)
                FUZZ_CHECK(gone.contains(g) || folderOf(g) != folderOf(f) ||
                               !files::listMatch(fileName(g), last),
                           "\"%s\" left %s behind", qPrintable(name), qPrintable(g));
        }
    }
    const qsizetype slash = name.lastIndexOf(u'/');
    if (QDir::isAbsolutePath(name) || climbsAbove(name.left(slash + 1)))
        FUZZ_CHECK(!result.ok && gone.isEmpty() &&
                       result.error.contains(QLatin1String("outside the working")),
                   "\"%s\" was not refused", qPrintable(name));
    FUZZ_CHECK(result.ok == (result.value.deleted > 0 && result.value.deleted == gone.size()),
               "\"%s\": ok %d, deleted %d, gone %d", qPrintable(name), result.ok, result.value.deleted,
               int(gone.size()));
    return 0;
}
