// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/deletebyname.h"

#include "files/entry.h"
#include "files/folderfiles.h"
#include "files/trash.h"
#include "files/wildcard.h"

#include <QDir>

#include <algorithm>

namespace files {

namespace {

qsizetype lastSeparator(const QString& name) {
#ifdef Q_OS_WIN
    return qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
#else
    return name.lastIndexOf(u'/');
#endif
}

// True when the ".." segments of `dirPart` never climb above the folder it
// starts from, even for a moment.
bool staysBelow(const QString& dirPart) {
    int depth = 0;
#ifdef Q_OS_WIN
    const QStringList segments = QString(dirPart).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
#else
    const QStringList segments = dirPart.split(u'/', Qt::SkipEmptyParts);
#endif
    for (const QString& segment : segments) {
        if (segment == QLatin1String(".."))
            --depth;
        else if (segment != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return false;
    }
    return true;
}

// The files kept because no trash took them: one sentence for each reason,
// in the order first met, naming every file kept for it.
QStringList keptNote(const QList<std::pair<QString, QStringList>>& keptFor) {
    QStringList sentences;
    for (const auto& [reason, names] : keptFor) {
        if (names.size() == 1) {
            sentences.append(QStringLiteral("File \"%1\" was not deleted: the trash cannot take it: %2.")
                                 .arg(names[0], reason));
            continue;
        }
        QStringList quoted;
        for (const QString& name : names)
            quoted.append(u'"' + name + u'"');
        const QString last = quoted.takeLast();
        sentences.append(QStringLiteral("Files %1 and %2 were not deleted: the trash cannot take them: %3.")
                             .arg(quoted.join(QStringLiteral(", ")), last, reason));
    }
    return sentences;
}

DeleteResult failure(QString message) { return DeleteResult::failure(std::move(message)); }

} // namespace

DeleteResult deleteByName(const QString& name) {
    if (name.isEmpty())
        return failure(QStringLiteral("Nothing was deleted: no file name was given."));

    const auto outside = [&name] {
        return failure(QStringLiteral("Cannot delete \"%1\": the name leads outside the working folder, so "
                                      "nothing was deleted.")
                           .arg(name));
    };
    if (QDir::isAbsolutePath(name))
        return outside();
#ifdef Q_OS_WIN
    // A root ("\\x", "/x"), a drive ("C:x"), a share ("\\\\server") or a
    // stream ("x:y") leads out of the folder's own files as well.
    if (name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':'))
        return outside();
#endif
    // The directory part is a plain path; only the last part is a pattern. It
    // must stay inside the working folder both as written (no ".." above it)
    // and once its symbolic links are resolved.
    const qsizetype slash = lastSeparator(name);
    const QString dirPart = name.left(slash + 1);
    const QString filePart = name.mid(slash + 1);
    if (!staysBelow(dirPart))
        return outside();
    // The system would cut such a name short at the NUL and reach another file.
    if (name.contains(QChar(0)))
        return failure(QStringLiteral("Cannot delete \"%1\": a file name cannot hold the NUL character, so "
                                      "nothing was deleted.")
                           .arg(name));
    // Resolved as the system would: "link/.." is the parent of the link's target.
    const NativeName root = resolvedPath(nativePath(QStringLiteral(".")));
    const NativeName resolved = resolvedPath(nativePath(dirPart.isEmpty() ? QStringLiteral(".") : dirPart));
    if (resolved != NativeName() && !isInside(resolved, root))
        return outside();

    QList<FolderEntry> matches; // as the folder holds them, and as shown
    if (resolved != NativeName() && isFolder(resolved)) {
        const NativeName exact = filePart.isEmpty() ? NativeName() : nativeName(resolved, filePart);
        const NativeName exactPath = inFolder(resolved, exact);
        if (exact != NativeName() && !entryFault(exactPath) && !isFolder(exactPath)) {
            // The exact name of a file names that file alone, even when it
            // holds a wildcard.
            matches.append({exact, filePart});
        } else if (!firstWildcard(filePart).isNull()) {
            // A pattern takes the very entries a file list of it shows.
            for (FolderEntry& entry : folderEntries(resolved)) {
                if (listMatch(entry.name, filePart))
                    matches.append(std::move(entry));
            }
            std::sort(matches.begin(), matches.end(),
                      [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        }
    }
    if (matches.isEmpty())
        return failure(
            QStringLiteral("Cannot delete \"%1\": no file of that name was found, so nothing was deleted.")
                .arg(name));

    DeleteResult result;
    QStringList failures;
    QList<std::pair<QString, QStringList>> keptFor; // each reason no trash took files for, and their names
    for (const FolderEntry& match : matches) {
        const NativeName path = inFolder(resolved, match.native);
        const QString shown = dirPart + match.name;
        if (const std::optional<QString> fault = entryFault(path)) {
            // Gone, or out of reach, since the folder was read.
            failures.append(
                QStringLiteral("Cannot delete file \"%1\": %2; it was not deleted.").arg(shown, *fault));
            continue;
        }
        // A file no trash takes is kept: nothing is ever deleted for good.
        const TrashResult trashed = moveToTrash(path);
        if (trashed) {
            ++result.value.deleted;
            continue;
        }
        ++result.value.kept;
        auto group = std::find_if(keptFor.begin(), keptFor.end(),
                                  [&trashed](const auto& entry) { return entry.first == trashed.error; });
        if (group == keptFor.end())
            group = keptFor.insert(keptFor.end(), {trashed.error, {}});
        group->second.append(shown);
    }
    failures.append(keptNote(keptFor));
    if (!failures.isEmpty()) {
        result.ok = false;
        result.error = failures.join(QLatin1Char('\n'));
    }
    return result;
}

} // namespace files
