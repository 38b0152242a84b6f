// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/folderfiles.h"

#include "files/codepage.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace files {

namespace {

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool entryExists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// How the entry `native` of `nativeFolder` shows: read as UTF-8, or as
// windows-1252 when it is not UTF-8, with each C0 control character and DEL
// as its control picture (a line feed as U+240A). Where that text would lead
// to another entry (nativeName takes a text that is an entry's own name
// first), or the name holds a character with no picture, it shows escaped.
QString shownName(const QByteArray& nativeFolder, QByteArrayView native) {
    if (isPlainName(std::string_view(native.data(), size_t(native.size()))))
        return QString::fromLatin1(native);
    const QByteArray bytes = native.toByteArray();
    std::optional<QString> name = decodeUtf8(bytes);
    bool check = !name;
    if (!name)
        name = decodeCp1252(bytes);
    if (hasHiddenCharacter(*name)) {
        if (std::any_of(name->cbegin(), name->cend(),
                        [](QChar c) { return c.unicode() >= 0x80 && c.unicode() <= 0x9F; }) ||
            name->contains(QChar(0x2028)) || name->contains(QChar(0x2029)))
            return escapedFileName(bytes);
        name = withControlPictures(*name);
        check = true;
    }
    if (check && nativeName(nativeFolder, *name) != bytes)
        return escapedFileName(bytes);
    return *std::move(name);
}

// Each regular file of `nativeFolder`, as forEachRegularFile takes them, with
// its name's bytes.
void forEachEntry(const QByteArray& nativeFolder,
                  const std::function<void(const char* native, size_t length, QString* shown)>& take,
                  size_t* maybeLinks) {
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            if (maybeLinks)
                ++*maybeLinks;
            // A link counts when it leads to a regular file; a broken one does not.
            struct stat st;
            regular = ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular)
            continue;
        const size_t length = std::strlen(entry->d_name);
        if (isPlainName(std::string_view(entry->d_name, length))) { // the common case: no text conversion
            take(entry->d_name, length, nullptr);
            continue;
        }
        QString shown = shownName(nativeFolder, QByteArrayView(entry->d_name, qsizetype(length)));
        take(entry->d_name, length, &shown);
    }
    ::closedir(dir);
}

} // namespace

void forEachRegularFile(const NativeName& nativeFolder,
                        const std::function<void(std::string_view plain, QString* shown)>& take,
                        size_t* maybeLinks) {
    forEachEntry(
        nativeFolder,
        [&take](const char* native, size_t length, QString* shown) {
            take(shown ? std::string_view() : std::string_view(native, length), shown);
        },
        maybeLinks);
}

QList<FolderEntry> folderEntries(const NativeName& nativeFolder) {
    QList<FolderEntry> entries;
    forEachEntry(
        nativeFolder,
        [&entries](const char* native, size_t length, QString* shown) {
            QByteArray bytes(native, qsizetype(length));
            QString name = shown ? std::move(*shown) : QString::fromLatin1(bytes);
            entries.append({std::move(bytes), std::move(name)});
        },
        nullptr);
    return entries;
}

NativeName nativeName(const NativeName& nativeFolder, QStringView name) {
    if (isAscii(name))
        return name.toLatin1();
    const QByteArray utf8 = encodeUtf8FileName(name);
    if (hasEscapedByte(name))
        return utf8;
    const QByteArray prefix =
        nativeFolder.isEmpty() || nativeFolder.endsWith('/') ? nativeFolder : nativeFolder + '/';
    // The text as it stands, then with its control pictures read as the
    // characters they show.
    const QString texts[] = {name.toString(),
                             hasControlPicture(name) ? withoutControlPictures(name) : QString()};
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        const QByteArray asUtf8 = text.toUtf8();
        if (entryExists(prefix + asUtf8))
            return asUtf8;
        if (!firstUnencodable(text)) {
            const QByteArray cp1252 = encodeCp1252(text);
            if (entryExists(prefix + cp1252))
                return cp1252;
        }
    }
    return utf8;
}

NativeName nativePath(const QString& path) {
    if (isAscii(path))
        return path.toLatin1();
    QByteArray native;
    native.reserve(path.size() * 2);
    qsizetype from = 0;
    while (true) {
        const qsizetype slash = path.indexOf(u'/', from);
        const QStringView part = QStringView(path).sliced(from, (slash < 0 ? path.size() : slash) - from);
        native += nativeName(native, part);
        if (slash < 0)
            break;
        native += '/';
        from = slash + 1;
    }
    return native;
}

std::optional<qint64> fileSystemType(const QString& folder) {
#ifdef Q_OS_LINUX
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    return qint64(info.f_type);
#else
    Q_UNUSED(folder);
    return std::nullopt;
#endif
}

} // namespace files
