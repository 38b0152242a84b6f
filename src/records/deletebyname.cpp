// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/deletebyname.h"

#include "records/folderfiles.h"
#include "records/trash.h"
#include "records/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace records {

namespace {

qsizetype lastSeparator(const QString& name) {
#ifdef Q_OS_WIN
    return qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
#else
    return name.lastIndexOf(u'/');
#endif
}

// True when `path` (absolute, clean) is `root` or lies below it.
bool isInside(const QString& path, const QString& root) {
    if (path == root)
        return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.startsWith(prefix);
}

// True when the ".." segments of `dirPart` never climb above the folder it
// starts from, even for a moment.
bool staysBelow(const QString& dirPart) {
    int depth = 0;
    for (const QString& segment : dirPart.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".."))
            --depth;
        else if (segment != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return false;
    }
    return true;
}

// Moves one file to the trash, or removes it outright where no trash takes
// it (then `noTrash` tells why). Returns the reason when neither works.
std::optional<QString> removeFile(const QString& path, const QString& root, QString& noTrash) {
    const TrashResult trashed = moveToTrash(path, root);
    if (trashed)
        return std::nullopt;
    QFile file(path);
    if (!file.remove())
        return file.errorString();
    noTrash = trashed.reason;
    return std::nullopt;
}

// One sentence for each reason, in the order first met: the files removed
// outright for it, the first few by name.
QString removedOutrightNote(const QList<std::pair<QString, QString>>& outright) {
    QList<std::pair<QString, QStringList>> byReason;
    for (const auto& [name, reason] : outright) {
        auto group = std::find_if(byReason.begin(), byReason.end(),
                                  [&reason](const auto& entry) { return entry.first == reason; });
        if (group == byReason.end())
            group = byReason.insert(byReason.end(), {reason, {}});
        group->second.append(name);
    }
    constexpr qsizetype kNamesShown = 5;
    QStringList sentences;
    for (const auto& [reason, names] : byReason) {
        if (names.size() == 1) {
            sentences.append(QStringLiteral("File \"%1\" was deleted outright, not moved to the trash: %2.")
                                 .arg(names[0], reason));
            continue;
        }
        QStringList quoted;
        for (const QString& name : names.first(qMin(names.size(), kNamesShown)))
            quoted.append(u'"' + name + u'"');
        if (names.size() > kNamesShown)
            quoted.append(QStringLiteral("%1 more").arg(names.size() - kNamesShown));
        sentences.append(QStringLiteral("%1 files (%2) were deleted outright, not moved to the trash: %3.")
                             .arg(QString::number(names.size()), quoted.join(QStringLiteral(", ")), reason));
    }
    return sentences.join(u'\n');
}

DeleteResult failure(QString message) {
    DeleteResult result;
    result.ok = false;
    result.error = std::move(message);
    return result;
}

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

    // The directory part is a plain path; only the last part is a pattern. It
    // must stay inside the working folder both as written (no ".." above it)
    // and once its symbolic links are resolved.
    const qsizetype slash = lastSeparator(name);
    const QString dirPart = name.left(slash + 1);
    const QString filePart = name.mid(slash + 1);
    const QString root = QDir::current().canonicalPath();
    const QString absolute = dirPart.isEmpty() ? root : QDir(root).absoluteFilePath(dirPart);
    if (!staysBelow(dirPart))
        return outside();
    // Resolved as the system would: "link/.." is the parent of the link's target.
    const QString resolved = QFileInfo(absolute).canonicalFilePath();
    if (!resolved.isEmpty() && !isInside(resolved, root))
        return outside();

    QStringList matches;
    if (!resolved.isEmpty() && QFileInfo(resolved).isDir()) {
        const QFileInfo exact(QDir(resolved).filePath(filePart));
        if (!filePart.isEmpty() && (exact.exists() || exact.isSymLink()) && !exact.isDir()) {
            // The exact name of a file names that file alone, even when it
            // holds a wildcard.
            matches.append(filePart);
        } else if (!firstWildcard(filePart).isNull()) {
            // A pattern takes the very names a file list of it shows.
            for (const QString& entry : regularFiles(resolved)) {
                if (listMatch(entry, filePart))
                    matches.append(entry);
            }
            matches.sort();
        }
    }
    if (matches.isEmpty())
        return failure(
            QStringLiteral("Cannot delete \"%1\": no file of that name was found, so nothing was deleted.")
                .arg(name));

    DeleteResult result;
    QStringList failures;
    QList<std::pair<QString, QString>> outright; // name and why no trash took it
    const QDir dir(resolved);
    for (const QString& match : matches) {
        QString noTrash;
        if (const auto reason = removeFile(dir.filePath(match), root, noTrash))
            failures.append(QStringLiteral("Cannot delete file \"%1\": %2; it was not deleted.")
                                .arg(dirPart + match, *reason));
        else
            ++result.deleted;
        if (!noTrash.isEmpty())
            outright.append({dirPart + match, noTrash});
    }
    result.removedOutright = removedOutrightNote(outright);
    if (!failures.isEmpty()) {
        result.ok = false;
        result.error = failures.join(QLatin1Char('\n'));
    }
    return result;
}

} // namespace records
