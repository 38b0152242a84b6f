// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/folderfiles.h"

#include <QDir>
#include <QFile>

#include <cstring>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace records {

void forEachRegularFile(const QString& folder, const std::function<void(const char*, size_t)>& take) {
#ifdef Q_OS_UNIX
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link counts when it leads to a regular file; a broken one does not.
            struct stat st;
            regular = ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            take(entry->d_name, std::strlen(entry->d_name));
    }
    ::closedir(dir);
#else
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& name : names) {
        const QByteArray bytes = QFile::encodeName(name);
        take(bytes.constData(), size_t(bytes.size()));
    }
#endif
}

QStringList regularFiles(const QString& folder) {
    QStringList names;
    forEachRegularFile(folder, [&names](const char* name, size_t length) {
        names.append(QFile::decodeName(QByteArray(name, qsizetype(length))));
    });
    return names;
}

} // namespace records
