// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folderlisting.h"

#include "records/folderfiles.h"
#include "records/wildcard.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#endif

namespace ui {

namespace {

// The notifications of one folder. Asked synchronously at each request, so a
// file made or deleted just before a refresh is never missed, and no event
// loop has to run in between.
class FolderWatch {
public:
    ~FolderWatch() {
#ifdef Q_OS_LINUX
        if (fd_ >= 0)
            ::close(fd_);
#endif
    }

    // Starts watching `path` (the folder about to be read); false when it cannot.
    bool watch(const QString& path) {
#ifdef Q_OS_LINUX
        if (fd_ < 0)
            fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0)
            return false;
        if (wd_ >= 0 && path != path_)
            inotify_rm_watch(fd_, wd_);
        drain();
        path_ = path;
        // Names come and go; changes inside a file do not matter to a list.
        wd_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ONLYDIR);
        return wd_ >= 0;
#else
        Q_UNUSED(path);
        return false;
#endif
    }

    // True when anything has happened in the folder since it was watched or last asked.
    bool changed() { return drain(); }

private:
    bool drain() {
        bool any = false;
#ifdef Q_OS_LINUX
        alignas(inotify_event) char buffer[4096];
        while (::read(fd_, buffer, sizeof buffer) > 0)
            any = true;
#endif
        return any;
    }

#ifdef Q_OS_LINUX
    int fd_ = -1;
    int wd_ = -1;
#endif
    QString path_;
};

// The names in list order. Each name is case-folded once, not at every
// comparison; names already in lower case share their text with the fold.
QStringList sortedByName(const QStringList& names) {
    struct Keyed {
        QString folded;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const QString& name : names)
        keyed.push_back({name.toCaseFolded(), name});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = a.folded.compare(b.folded);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (Keyed& k : keyed)
        sorted.append(std::move(k.name));
    return sorted;
}

struct Cache {
    QString folder;
    bool valid = false;
    bool watched = false;
    QStringList names; // sorted
    QHash<QString, QStringList> byPattern;
    quint64 reads = 0;
    FolderWatch watch;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// Makes the cache hold the current working folder as it is now.
void update(Cache& c) {
    const QString folder = QDir::currentPath();
    if (c.valid && c.watched && folder == c.folder && !c.watch.changed())
        return;
    // Watched before the read, so a change during the read shows at the next request.
    // A network or FUSE folder changes unannounced: it is read at every request.
    c.watched = records::folderAnnouncesChanges(folder) && c.watch.watch(folder);
    c.folder = folder;
    c.names = sortedByName(records::regularFiles(folder));
    c.byPattern.clear();
    c.valid = true;
    ++c.reads;
}

} // namespace

bool listsBefore(const QString& a, const QString& b) {
    const int c = a.toCaseFolded().compare(b.toCaseFolded());
    return c != 0 ? c < 0 : a < b;
}

QStringList matchingFiles(const QString& pattern) {
    Cache& c = cache();
    update(c);
    auto found = c.byPattern.constFind(pattern);
    if (found != c.byPattern.constEnd())
        return *found;
    QStringList names;
    for (const QString& name : std::as_const(c.names))
        if (records::listMatch(name, pattern))
            names.append(name);
    c.byPattern.insert(pattern, names);
    return names;
}

quint64 folderReads() { return cache().reads; }

} // namespace ui
