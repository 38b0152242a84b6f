#include "records/deletebyname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace records {

namespace {

// "*" matches any run of characters and "?" any one; every other character,
// brackets included, stands for itself.
QRegularExpression wildcardExpression(const QString& pattern) {
    QString expression;
    for (QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

qsizetype lastSeparator(const QString& name) {
#ifdef Q_OS_WIN
    return qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
#else
    return name.lastIndexOf(u'/');
#endif
}

// Moves one file to the trash, or removes it where that is not possible.
// Returns the reason when neither works.
std::optional<QString> removeFile(const QString& path) {
    if (QFile::moveToTrash(path))
        return std::nullopt;
    QFile file(path);
    if (file.remove())
        return std::nullopt;
    return file.errorString();
}

} // namespace

DeleteResult deleteByName(const QString& name) {
    DeleteResult result;
    if (name.isEmpty()) {
        result.ok = false;
        result.error = QStringLiteral("No file name given to delete.");
        return result;
    }

    // The directory part is used as it stands; only the last part is a pattern.
    const qsizetype slash = lastSeparator(name);
    const QString dirPart = name.left(slash + 1);
    const QString filePart = name.mid(slash + 1);
    const QDir dir(QDir::cleanPath(QDir::current().absoluteFilePath(dirPart)));

    QStringList matches;
    if (filePart.contains(u'*') || filePart.contains(u'?')) {
        const QRegularExpression expression = wildcardExpression(filePart);
        const QStringList entries =
            dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries) {
            if (expression.match(entry).hasMatch())
                matches.append(entry);
        }
    } else if (!filePart.isEmpty()) {
        const QFileInfo info(dir.filePath(filePart));
        if ((info.exists() || info.isSymLink()) && !info.isDir())
            matches.append(filePart);
    }

    if (matches.isEmpty()) {
        result.ok = false;
        result.error = QStringLiteral("Cannot delete \"%1\": no file of that name was found.").arg(name);
        return result;
    }

    QStringList failures;
    for (const QString& match : matches) {
        const QString path = dir.filePath(match);
        if (const auto reason = removeFile(path))
            failures.append(QStringLiteral("Cannot delete file \"%1\": %2").arg(dirPart + match, *reason));
        else
            ++result.deleted;
    }
    if (!failures.isEmpty()) {
        result.ok = false;
        result.error = failures.join(QLatin1Char('\n'));
    }
    return result;
}

} // namespace records
