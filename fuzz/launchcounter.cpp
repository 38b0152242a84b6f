// SPDX-License-Identifier: GPL-3.0-or-later
// The launch counter on any data.dat: the count shown is the file's first
// field; afterwards the file holds one line, the count plus one when the count
// is a number and empty otherwise; and the next start shows that line.

#include "app/launchcounter.h"
#include "check.h"
#include "records/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// Every count is flushed to the disk; in memory, where there is a memory file
// system, the flushes cost nothing and the fuzzer keeps its pace.
QString folderTemplate() {
    const QString memory = QStringLiteral("/dev/shm");
    const QFileInfo info(memory);
    const QString parent = info.isDir() && info.isWritable() ? memory : QDir::tempPath();
    return parent + QStringLiteral("/grx-fuzz-XXXXXX");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir(folderTemplate());
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write %s", qPrintable(path));
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString firstField = records::readFields(path, 1).value.fields.value(0);
    const QString shown = app::updateLaunchCounter(path);
    FUZZ_CHECK(shown == firstField, "shown \"%s\", first field \"%s\"", qPrintable(shown),
               qPrintable(firstField));

    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), "data.dat vanished");
    const QByteArray after = f.readAll();
    f.close();
    FUZZ_CHECK(after.endsWith("\r\n") && after.count('\n') == 1, "data.dat is not one line");
    const QByteArray line = after.chopped(2);
    if (const auto count = records::readNumber(shown)) {
        FUZZ_CHECK(line == records::numberText(*count + 1).toLatin1(), "count %s written as \"%s\"",
                   qPrintable(shown), line.constData());
    } else {
        FUZZ_CHECK(line.isEmpty(), "no count, yet \"%s\" written", line.constData());
    }
    FUZZ_CHECK(app::updateLaunchCounter(path) == QString::fromLatin1(line), "the next start shows the line");
    return 0;
}
