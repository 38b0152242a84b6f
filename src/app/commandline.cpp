// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "files/bytefile.h"
#include "files/home.h"
#include "files/process.h"

#include "match/posting.h"
#include "match/random.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIODevice>
#include <QStandardPaths>

#include <cstdio>

namespace app {

namespace {

// qPrintable converts to the system's local 8-bit encoding, so text meant to leave as exact bytes,
// such as the UTF-8 of postWriteUp, is not sent through here.
void print(FILE* stream, const QString& text) {
    std::fputs(qPrintable(text), stream);
    // Flushed at once, so the message is out before the caller returns an exit status or goes on
    // to open windows.
    std::fflush(stream);
}

// Makes `folder` when missing and enters it; the reason when that fails.
std::optional<QString> enterFolder(const QString& folder, bool* made) {
    // A relative `folder` is taken from the current folder, which stays as it was until setCurrent
    // below succeeds.
    const QFileInfo info(folder);
    *made = false;
    // Tested before mkpath, so that a file with this name gets its own message rather than the
    // general "cannot make".
    if (info.exists() && !info.isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(folder);
    if (!info.exists()) {
        // mkpath makes the missing parents too: for "a/b/c" with only "a" there, it makes "b" and
        // then "c".
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot make the folder \"%1\"").arg(folder);
        *made = true;
    }
    // Every later relative path, such as the "data.dat" of the launch counter, depends on this
    // change of the working folder. A folder that exists can still fail here, for example when the
    // user has no right to enter it.
    if (!QDir::setCurrent(folder))
        return QStringLiteral("cannot work in the folder \"%1\"").arg(folder);
    // An empty result means success here; a value is the reason for the failure, ready to be
    // printed after the program's name.
    return std::nullopt;
}

// The toolkit's own options (such as -platform offscreen): known here so that
// they are no usage error; the toolkit reads them when the application starts.
// They are listed by --help-all only.
void addToolkitOptions(QCommandLineParser& parser, bool listed) {
    // One row for each option. `name` has no dashes, as the parser expects, and `value` is the
    // placeholder shown in the help.
    struct Toolkit {
        const char* name;
        const char* value; // nullptr for a switch
        const char* help;
    };
    static const Toolkit options[] = {
        {"platform", "platformName[:options]",
         "The platform plugin (window system) to use, e.g. xcb, "
         "wayland or offscreen."},
        {"platformpluginpath", "path", "Folder to look for platform plugins in."},
        {"platformtheme", "theme", "The platform theme to use."},
        {"plugin", "plugin", "An additional plugin to load; may be given more than once."},
        {"qwindowgeometry", "geometry", "Geometry of the first window, in the X11 form WxH+X+Y."},
        {"geometry", "geometry", "The same as --qwindowgeometry."},
        {"qwindowicon", "icon", "Icon of the windows."},
        {"icon", "icon", "The same as --qwindowicon."},
        {"qwindowtitle", "title", "Title of the first window."},
        {"title", "title", "The same as --qwindowtitle."},
        {"reverse", nullptr, "Lays the windows out right to left (a debugging aid)."},
        {"session", "session", "Restores the program from an earlier session."},
        {"display", "display", "The X display to use, in place of $DISPLAY."},
        {"name", "name", "The instance name given to the window system."},
        {"visual", "id", "The X11 visual to use."},
        {"nograb", nullptr, "Never grabs the mouse (useful in a debugger)."},
        {"dograb", nullptr, "Grabs the mouse even when running in a debugger."},
        {"sync", nullptr, "Talks to the X server synchronously (a debugging aid)."},
        {"style", "style", "The widget style, e.g. Fusion or Windows."},
        {"stylesheet", "file", "A file holding a style sheet to apply."},
        {"widgetcount", nullptr, "Prints at the end how many widgets were left and the most there were."},
        {"qmljsdebugger", "value", "Starts the QML/JS debugger (port:1234[,block])."},
    };
    for (const Toolkit& t : options) {
        // An empty value name makes the option a switch. A wrong `value` here would shift the
        // arguments: with "-platform offscreen" the parser must take "offscreen" as the option's
        // value, or it would be left over as the e-fed folder to make and enter.
        QCommandLineOption option(QString::fromLatin1(t.name), QString::fromLatin1(t.help),
                                  t.value ? QString::fromLatin1(t.value) : QString());
        if (!listed)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// What is wrong with HOME, when homeFolder() cannot use it.
QString homeVariableFault() {
    // Unset is tested before empty, because qEnvironmentVariableIsEmpty is true for both and would
    // hide the difference.
    if (!qEnvironmentVariableIsSet("HOME"))
        return QStringLiteral("HOME is not set");
    if (qEnvironmentVariableIsEmpty("HOME"))
        return QStringLiteral("HOME is empty");
    // Reached by elimination, so the message holds only when homeFolder() has already come back
    // empty; applyCommandLine calls this in that case alone.
    return QStringLiteral("HOME (\"%1\") is not an absolute path").arg(qEnvironmentVariable("HOME"));
}

// A write-up is a few kilobytes; a file past this is no write-up and is not
// read into memory.
constexpr qint64 kLargestPost = 64 * 1024 * 1024;

// Prints the write-up at `path` in `format` on the standard output; the
// exit status.
int postWriteUp(const QString& program, const QString& path, match::PostFormat format) {
    // Returns the exit status, so each failure below can report and leave in one statement. Status
    // 1 is a failure of the work, while usage errors end with 2.
    const auto fail = [&](const QString& message) {
        print(stderr, QStringLiteral("%1: %2\n").arg(program, message));
        return 1;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("--post needs the name of a write-up file"));
    const files::ResultOf<std::unique_ptr<QIODevice>> file = files::openToRead(path);
    if (!file)
        return fail(file.error);
    QByteArray bytes;
    char chunk[64 * 1024];
    // Read in pieces of 64 KiB rather than by a size asked for beforehand, so the limit holds for
    // the bytes that really arrive. A result of 0 is the end and a negative one an error.
    for (qint64 n; (n = file.value->read(chunk, sizeof chunk)) != 0;) {
        if (n < 0)
            return fail(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.value->errorString()));
        // Checked before the append, so `bytes` never grows past the limit. A file of exactly
        // 67108864 bytes still passes; one byte more is refused, and the message gives the limit
        // as 64 MB.
        if (bytes.size() + n > kLargestPost)
            return fail(QStringLiteral("Cannot read file \"%1\": it is larger than %2 MB, too large for a "
                                       "write-up")
                            .arg(path)
                            .arg(kLargestPost / (1024 * 1024)));
        bytes.append(chunk, n);
    }
    // Converted whole before anything is written, so a read that fails halfway prints no partial
    // write-up.
    const QByteArray out = match::postWriteUp(bytes, format);
    // The flush counts as part of the write: fwrite may only fill the buffer, and a full disk or
    // closed pipe can show up first at fflush. Without that test the status could be 0 for output
    // that was lost.
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
        std::fflush(stdout) != 0)
        return fail(QStringLiteral("cannot write to the standard output"));
    return 0;
}

// The documents folder that user-dirs.dirs in the user's configuration folder
// names for `home` (XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path); empty
// when it names none.
QString documentsFolderOf(const QString& home) {
    // An unset variable gives an empty string, which is not absolute, so unset, empty and relative
    // values all fall back to .config: for the home "/home/u" the file is
    // "/home/u/.config/user-dirs.dirs".
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        config = QDir(home).filePath(QStringLiteral(".config"));
    // Read only when a regular file (never a FIFO or a device), and no more
    // than such a file holds.
    const files::ResultOf<std::unique_ptr<QIODevice>> dirs =
        files::openToRead(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
    // A file that cannot be opened is no error here; the caller then falls back to "Documents" in
    // the home folder.
    if (!dirs)
        return QString();
    QString documents;
    for (const QByteArray& raw : dirs.value->read(64 * 1024).split('\n')) {
        const QString line = QString::fromLocal8Bit(raw).trimmed();
        static const QLatin1String key("XDG_DOCUMENTS_DIR=");
        // The key must start the trimmed line, so commented-out lines and the other folders'
        // entries are passed over.
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        // The size test keeps a lone quote, which both starts and ends the text, from being taken
        // for a pair.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // "$HOME" is five characters, hence mid(5): with the home "/home/u", "$HOME/Papers"
        // becomes "/home/u/Papers" and "$HOME" alone becomes "/home/u". A name such as
        // "$HOMEWORK/x" is not expanded, and falls out below because it is not absolute.
        if (value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/")))
            value = home + value.mid(5);
        // A relative value is ignored and leaves an earlier good line in force.
        if (QDir::isAbsolutePath(value))
            documents = QDir::cleanPath(value); // the last line that names one holds
    }
    return documents;
}

} // namespace

// The text is empty when no home folder is known; documentsEfedFolder() tests for that and hands
// the emptiness on to its own caller.
QString homeFolder() { return files::pathText(files::homeFolder()); }

QString documentsEfedFolder() {
    const QString home = homeFolder();
    if (home.isEmpty())
        return QString();
    // The toolkit finds the user's folders from its own idea of the home, which
    // without a usable HOME is "/"; then the home found here is used, and the
    // environment is left as the program was given it.
    QString documents = QDir::homePath() == QDir::cleanPath(home)
                            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : documentsFolderOf(home);
    // Catches an empty answer from either source as well as a relative one, so the folder returned
    // does not depend on the current folder.
    if (!QDir::isAbsolutePath(documents))
        documents = QDir(home).filePath(QStringLiteral("Documents"));
    // Only the name is built; nothing is made on disk until enterFolder is given it, so the help
    // text can show the path without side effects.
    return QDir(documents).filePath(QStringLiteral("GRX e-fed"));
}

// Stops at the first file that fails and leaves those already copied in place. A later call skips
// them and goes on with the rest.
bool seedSampleEfed(const QString& folder, QString* error) {
    const QDir target(folder);
    // The sample files are built into the program under this resource path. Without the
    // Subdirectories flag, only files directly in it are copied.
    QDirIterator it(QStringLiteral(":/sample-efed"), QDir::Files);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString path = target.filePath(it.fileName());
        // This test is what protects the user's records, since an existing file is passed over
        // without being counted as a failure.
        if (QFileInfo::exists(path))
            continue;
        QFile file(source);
        if (!file.copy(path)) {
            if (error)
                *error =
                    QStringLiteral("cannot copy the sample file \"%1\": %2").arg(path, file.errorString());
            return false;
        }
        // Resource files are read-only; the copies are the user's records.
        QFile::setPermissions(path,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

// Works in a fixed order: parse, answer the options that end the program, check the others against
// each other, then seed the generator and change the folder. Status 0 means answered, 1 a failure
// and 2 a usage error.
std::optional<int> applyCommandLine(const QStringList& arguments, bool* checkBrowser) {
    // --help-all lists the toolkit's options too; they are added before
    // parsing, so the arguments are looked at first.
    const bool helpAll =
        arguments.contains(QStringLiteral("--help-all")) || arguments.contains(QStringLiteral("-help-all"));
    QCommandLineParser parser;
    // Makes "-platform" one option named "platform"; by default a single dash would read it as the
    // bundled letters p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Runs an e-fed: keeps its records as small text files in the e-fed folder and "
                       "writes match write-ups."));
    // This also registers --help-all, which is why that name can be asked for below without an
    // option object of its own.
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // Worked out on every start, as the description of --documents names the folder; the same
    // value is used again when that option is given.
    const QString documentsFolder = documentsEfedFolder();
    const QCommandLineOption documentsOption(
        QStringLiteral("documents"),
        QStringLiteral("Work in the e-fed folder in your documents folder (%1), made and seeded with a "
                       "sample e-fed on first use.")
            .arg(documentsFolder.isEmpty() ? QStringLiteral("none: no home folder is known")
                                           : QDir::toNativeSeparators(documentsFolder)));
    parser.addOption(documentsOption);
    const QCommandLineOption checkBrowserOption(
        QStringLiteral("check-browser"),
        QStringLiteral(
            "Load the web browser's engine as \"Web Browser\" does and say where its module is, or "
            "why the browser cannot start and which package to install; exit with status 0 only "
            "when it can start."));
    parser.addOption(checkBrowserOption);
    const QCommandLineOption randomDrawsOption(
        QStringLiteral("random-draws"),
        QStringLiteral("Draw the match scripts and ratings from a sequence seeded from the system's random "
                       "source, so that shows vary from start to start (by default every start draws the "
                       "same sequence)."));
    parser.addOption(randomDrawsOption);
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral(
            "Draw the match scripts and ratings from the sequence of seed N, a whole number from 0 "
            "to 4294967295; the same N gives the same write-ups (the default sequence is that of "
            "5489)."),
        QStringLiteral("N"));
    parser.addOption(seedOption);
    const QCommandLineOption postOption(
        QStringLiteral("post"),
        QStringLiteral("Print the write-up FILE (windows-1252) on the standard output in UTF-8, ready to "
                       "post, and end; the file is not changed."),
        QStringLiteral("FILE"));
    parser.addOption(postOption);
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("With --post: text (the default), bbcode (for forums) or html (a fragment, each "
                       "line a paragraph)."),
        QStringLiteral("FORMAT"));
    parser.addOption(formatOption);
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        QStringLiteral("The e-fed folder to work in, made when missing (default: the current folder)."),
        QStringLiteral("[FOLDER]"));
    addToolkitOptions(parser, helpAll);

    // An empty argument list falls back to "grx". Only the file name is kept, so "/usr/bin/grx"
    // gives messages that begin with "grx:".
    QString program = QFileInfo(arguments.value(0, QStringLiteral("grx"))).fileName();
    // On Windows the program is grx.exe, which is typed and named as grx.
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        program.chop(4);
    auto usageError = [&](const QString& message) {
        print(stderr,
              QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, message));
        return 2;
    };

    // parse() only reports a problem, such as an unknown option or a missing value, whereas
    // process() would print and end the program itself. It skips the first argument as the
    // program's name.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Asked first, so --help wins over options that would contradict each other further down.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        // Read before the application exists, the parser cannot name the program itself.
        print(stdout, parser.helpText().replace(QStringLiteral("<executable_name>"), program));
        return 0;
    }
    // Name and version are static settings that main() makes before this call; they need no
    // application object.
    if (parser.isSet(versionOption)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
        return 0;
    }
    // The status 0 here is not yet the answer. The caller must look at `*checkBrowser` before it
    // exits, as that flag alone tells this return from the one for --help.
    if (parser.isSet(checkBrowserOption)) {
        if (checkBrowser)
            *checkBrowser = true;
        return 0;
    }
    if (parser.isSet(formatOption) && !parser.isSet(postOption))
        return usageError(QStringLiteral("--format goes with --post"));
    if (parser.isSet(postOption)) {
        // Without --format the value is Text; a name that postFormatNamed does not know leaves it
        // empty, which is a usage error.
        const std::optional<match::PostFormat> format =
            parser.isSet(formatOption) ? match::postFormatNamed(parser.value(formatOption))
                                       : match::PostFormat::Text;
        if (!format)
            return usageError(QStringLiteral("--format is text, bbcode or html, not \"%1\"")
                                  .arg(parser.value(formatOption)));
        if (!parser.positionalArguments().isEmpty() || parser.isSet(documentsOption))
            return usageError(QStringLiteral("--post reads its file from the current folder: give no "
                                             "folder and no --documents with it"));
        // Runs before any change of folder, so a relative FILE is found from where the user typed
        // the command.
        return postWriteUp(program, parser.value(postOption), *format);
    }
    if (parser.isSet(randomDrawsOption) && parser.isSet(seedOption))
        return usageError(QStringLiteral("give either --random-draws or --seed, not both"));
    if (parser.isSet(seedOption)) {
        bool ok = false;
        const QString text = parser.value(seedOption);
        // Parsed in 64 bits, so that 4294967296 arrives intact and fails the range test instead of
        // wrapping round to 0.
        const qulonglong seed = text.toULongLong(&ok, 10);
        // toULongLong also accepts a leading plus sign or blanks, so "+5" and " 5" would pass; the
        // digit test on the first character refuses them.
        if (!ok || seed > 4294967295ULL || text.isEmpty() || !text.at(0).isDigit())
            return usageError(
                QStringLiteral("--seed needs a whole number from 0 to 4294967295, not \"%1\"").arg(text));
        // The cast loses nothing after the range check. This has to come before the first draw for
        // the same N to give the same write-ups.
        match::programGenerator().seed(static_cast<std::uint32_t>(seed));
    }
    if (parser.isSet(randomDrawsOption))
        match::programGenerator().seedFromSystem();
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return usageError(QStringLiteral("only one folder can be given"));
    if (parser.isSet(documentsOption) && !folders.isEmpty())
        return usageError(QStringLiteral("give either --documents or a folder, not both"));

    // value(0) gives an empty string when no folder was named, which means "stay in the current
    // folder" below.
    QString folder = folders.value(0);
    const bool documents = parser.isSet(documentsOption);
    if (documents) {
        // Reported only now, so that a missing home folder stops no start that does not need it.
        if (documentsFolder.isEmpty()) {
            print(stderr,
                  QStringLiteral("%1: cannot find your home folder for the documents e-fed folder: %2 "
                                 "and the password database names no home folder for user id %3\n")
                      .arg(program, homeVariableFault())
                      .arg(files::userId()));
            return 1;
        }
        folder = documentsFolder;
    }
    // An empty FOLDER argument ends up here as well and also keeps the current folder.
    if (folder.isEmpty())
        return std::nullopt;

    bool made = false;
    if (const auto failure = enterFolder(folder, &made)) {
        print(stderr, QStringLiteral("%1: %2\n").arg(program, *failure));
        return 1;
    }
    // Seeded only on the run that makes the folder, so sample records the user later deletes do
    // not come back. A folder named as FOLDER is never seeded, even when it was just made.
    if (documents && made) {
        QString error;
        // The folder has already been entered, so the current path is the target. A failed copy is
        // told but does not stop the start: the program goes on with what was copied.
        if (!seedSampleEfed(QDir::currentPath(), &error))
            print(stderr, QStringLiteral("%1: %2\n").arg(program, error));
    }
    // No status means that the caller goes on to open the windows, now with the chosen folder as
    // its working folder.
    return std::nullopt;
}

} // namespace app
