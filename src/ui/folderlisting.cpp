// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folderlisting.h"

#include "files/folderfiles.h"
#include "files/wildcard.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

    // Starts watching the working folder, known as `path`, which is about to
    // be read; false when it cannot. The watch is set on "." itself, which
    // leads to the folder even where its path as text would not.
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
        wd_ = inotify_add_watch(fd_, ".",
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

// Appends the sort key of a name to `keys`: the name's case-folded UTF-16
// units, a unit below 0x80 as one byte and any other as three (0x80 plus its
// top two bits, then two bytes of seven bits). Plain byte order of two keys is
// then the order of the folded names unit by unit, shorter first, so the sort
// compares bytes and a plain ASCII name is its own lower-case bytes.
void appendKey(std::string& keys, const QString& folded) {
    for (const QChar c : folded) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            keys.push_back(char(u));
        } else {
            keys.push_back(char(0x80 | (u >> 14)));
            keys.push_back(char((u >> 7) & 0x7f));
            keys.push_back(char(u & 0x7f));
        }
    }
}

// The names in list order: by name ignoring case, ties by exact name. Each
// name is folded once, into a key that compares as bytes. The keys are sorted
// eight bytes at a time, held as one number: first by their first eight, then
// each run of alike ones by the next eight, and so on, so that names which
// begin alike, as record files often do, still compare as two numbers.
class Sorter {
public:
    // `bytes` is the name as the file system gives it, `name` as it is shown.
    void add(const char* bytes, size_t length, QString&& name) {
        const size_t at = keys_.size();
        bool ascii = true;
        for (size_t i = 0; i < length; ++i)
            ascii = ascii && uchar(bytes[i]) >= 0x20 && uchar(bytes[i]) < 0x7F;
        if (ascii) {
            // The common case: the key is the name in lower case, no text
            // conversion. (A control character shows as another character.)
            keys_.resize(at + length);
            char* key = keys_.data() + at;
            for (size_t i = 0; i < length; ++i) {
                const char c = bytes[i];
                key[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
            }
        } else {
            appendKey(keys_, name.toCaseFolded());
        }
        names_.append(std::move(name));
        entries_.push_back({0, at, quint32(keys_.size() - at), quint32(names_.size() - 1)});
    }

    QStringList sorted() {
        sort(entries_.data(), entries_.data() + entries_.size(), 0);
        QStringList sorted;
        sorted.reserve(names_.size());
        for (const Entry& e : entries_)
            sorted.append(std::move(names_[e.name]));
        return sorted;
    }

private:
    struct Entry {
        quint64 head; // eight bytes of the key, from the depth being sorted
        size_t keyAt;
        quint32 keyLength;
        quint32 name;
    };

    // Bytes `depth` to `depth` + 7 of the key, big-endian so that the numbers
    // compare as the bytes do; past its end a key counts as zeros.
    quint64 headAt(const Entry& e, size_t depth) const {
        quint64 head = 0;
        for (size_t i = depth; i < depth + 8; ++i)
            head = head << 8 | (i < e.keyLength ? uchar(keys_[e.keyAt + i]) : 0u);
        return head;
    }

    // Sorts entries whose keys agree before `depth`.
    void sort(Entry* begin, Entry* end, size_t depth) {
        if (end - begin < 2)
            return;
        bool goesOn = false;
        for (Entry* e = begin; e != end; ++e) {
            e->head = headAt(*e, depth);
            goesOn = goesOn || e->keyLength > depth + 8;
        }
        if (!goesOn) {
            // Every key ends here: alike heads are alike keys, and the
            // exact names decide.
            std::sort(begin, end, [this](const Entry& a, const Entry& b) {
                if (a.head != b.head)
                    return a.head < b.head;
                if (a.keyLength != b.keyLength)
                    return a.keyLength < b.keyLength;
                return names_.at(a.name) < names_.at(b.name);
            });
            return;
        }
        std::sort(begin, end, [](const Entry& a, const Entry& b) { return a.head < b.head; });
        for (Entry* run = begin; run != end;) {
            Entry* next = run + 1;
            while (next != end && next->head == run->head)
                ++next;
            sort(run, next, depth + 8);
            run = next;
        }
    }

    QStringList names_;
    std::string keys_;
    std::vector<Entry> entries_;
};

// The regular files of `path`, in list order.
QStringList readFolder(const QString& path) {
    Sorter sorter;
    files::forEachRegularFile(QFile::encodeName(path),
                              [&sorter](const char* native, size_t length, QString&& name) {
                                  sorter.add(native, length, std::move(name));
                              });
    return sorter.sorted();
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
    // Asked about and read through "." too: the path is the cache's key only,
    // as a folder whose name is not UTF-8 has a path that leads nowhere.
    c.watched = files::folderAnnouncesChanges(QStringLiteral(".")) && c.watch.watch(folder);
    c.folder = folder;
    c.names = readFolder(QStringLiteral("."));
    c.byPattern.clear();
    c.valid = true;
    ++c.reads;
}

// The names of `all` that pass `matches`, in order. Until a name fails, the
// names so far are the start of `all`: they are copied only once one fails,
// and a test that every name passes hands out `all` itself.
template <class Test> QStringList filtered(const QStringList& all, Test matches) {
    qsizetype i = 0;
    while (i < all.size() && matches(all.at(i)))
        ++i;
    if (i == all.size())
        return all;
    QStringList names = all.first(i);
    for (++i; i < all.size(); ++i)
        if (matches(all.at(i)))
            names.append(all.at(i));
    return names;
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
    const files::ListPattern compiled(pattern);
    names = filtered(c.names, [&compiled](const QString& name) { return compiled.matches(name); });
    c.byPattern.insert(pattern, names);
    return names;
}

quint64 folderReads() { return cache().reads; }

} // namespace ui
