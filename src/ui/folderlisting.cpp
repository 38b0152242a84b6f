// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folderlisting.h"

#include "files/folderfiles.h"
#include "files/folderwatch.h"
#include "files/wildcard.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ui {

namespace {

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
    // Room for `count` names, as many as the folder held when last read.
    void reserve(size_t count) {
        names_.reserve(qsizetype(count));
        entries_.reserve(count);
        keys_.reserve(count * 16);
    }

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
        // The keys are done with; the names are put in order where they are,
        // cycle by cycle, so that no second list of a big folder is made.
        std::string().swap(keys_);
        for (quint32 start = 0; start < quint32(entries_.size()); ++start) {
            if (entries_[start].name == start)
                continue;
            QString first = std::move(names_[start]);
            quint32 at = start;
            while (entries_[at].name != start) {
                const quint32 from = entries_[at].name;
                names_[at] = std::move(names_[from]);
                entries_[at].name = at;
                at = from;
            }
            names_[at] = std::move(first);
            entries_[at].name = at;
        }
        return std::move(names_);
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

// The regular files of `path`, in list order; `maybeLinks` counts the
// entries that are links or of a type the folder does not tell. `expected`:
// how many there were at the last reading.
QStringList readFolder(const QString& path, size_t* maybeLinks, size_t expected) {
    Sorter sorter;
    sorter.reserve(expected);
    files::forEachRegularFile(
        QFile::encodeName(path),
        [&sorter](const char* native, size_t length, QString&& name) {
            sorter.add(native, length, std::move(name));
        },
        maybeLinks);
    return sorter.sorted();
}

struct Cache {
    QString folder;
    bool valid = false;
    bool watched = false;
    QStringList names; // sorted
    QHash<QString, QStringList> byPattern;
    quint64 reads = 0;
    // Each change of the names, and each reading, is one generation. The
    // changes after generation `logBase` are kept, oldest first, so a list a
    // few generations behind takes in just those.
    quint64 generation = 0;
    quint64 logBase = 0;
    std::vector<NameChange> log;
    size_t maybeLinks = 0; // a link shows what its target is: any change reads whole
    size_t namesLimit = files::FolderWatch::kNamesLimit;
    files::FolderWatch watch;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

constexpr size_t kLogLimit = 4096;

// A name the folder reading shows as its bytes, in every encoding, and as
// nothing else: plain ASCII, no control characters.
bool plainName(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Brings c.names up to date with the names the watch reported, each checked
// as the folder is now, as a reading of the folder would. False when a
// reading is needed instead: a name in another encoding (which may change how
// a twin shows), a link, or an entry that cannot be told.
bool takeNews(Cache& c, const std::vector<std::string>& names) {
    if (c.maybeLinks > 0 || !std::all_of(names.begin(), names.end(), plainName))
        return false;
    for (const std::string& bytes : names) {
        const files::EntryState state = files::entryState(bytes);
        if (state == files::EntryState::Link || state == files::EntryState::Unknown)
            return false;
        const bool present = state == files::EntryState::RegularFile;
        QString name = QString::fromLatin1(bytes);
        const auto at = std::lower_bound(c.names.cbegin(), c.names.cend(), name, listsBefore);
        const qsizetype row = at - c.names.cbegin();
        const bool listed = at != c.names.cend() && *at == name;
        if (present == listed)
            continue;
        if (present)
            c.names.insert(row, name);
        else
            c.names.removeAt(row);
        c.log.push_back({std::move(name), present});
        ++c.generation;
        c.byPattern.clear();
    }
    if (c.log.size() > kLogLimit) {
        const size_t dropped = c.log.size() - kLogLimit / 2;
        c.log.erase(c.log.begin(), c.log.begin() + qsizetype(dropped));
        c.logBase += dropped;
    }
    return true;
}

// Makes the cache hold the current working folder as it is now.
void update(Cache& c) {
    const QString folder = QDir::currentPath();
    if (c.valid && c.watched && folder == c.folder) {
        const files::FolderNews news = c.watch.news(c.namesLimit);
        if (!news.whole && (news.names.empty() || takeNews(c, news.names)))
            return;
    }
    // Watched before the read, so a change during the read shows at the next request.
    // A network or FUSE folder changes unannounced: it is read at every request.
    // Asked about and read through "." too: the path is the cache's key only,
    // as a folder whose name is not UTF-8 has a path that leads nowhere.
    c.watched = files::folderAnnouncesChanges(QStringLiteral(".")) && c.watch.watch(folder);
    c.folder = folder;
    // The old names go before the new are read.
    const auto expected = size_t(c.names.size());
    c.byPattern.clear();
    c.names.clear();
    c.maybeLinks = 0;
    c.names = readFolder(QStringLiteral("."), &c.maybeLinks, expected);
    c.valid = true;
    ++c.reads;
    c.logBase = ++c.generation;
    c.log.clear();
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

QStringList matching(Cache& c, const QString& pattern) {
    auto found = c.byPattern.constFind(pattern);
    if (found != c.byPattern.constEnd())
        return *found;
    const files::ListPattern compiled(pattern);
    QStringList names =
        filtered(c.names, [&compiled](const QString& name) { return compiled.matches(name); });
    c.byPattern.insert(pattern, names);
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
    return matching(c, pattern);
}

ListChanges listChanges(const QString& pattern, quint64 generation) {
    Cache& c = cache();
    update(c);
    ListChanges changes;
    changes.generation = c.generation;
    if (generation == c.generation)
        return changes;
    if (generation == 0 || generation < c.logBase || generation > c.generation) {
        changes.whole = true;
        changes.names = matching(c, pattern);
        return changes;
    }
    const files::ListPattern compiled(pattern);
    for (auto at = c.log.cbegin() + qsizetype(generation - c.logBase); at != c.log.cend(); ++at)
        if (compiled.matches(at->name))
            changes.changes.append(*at);
    return changes;
}

void setWatchNamesLimit(size_t limit) {
    cache().namesLimit = limit > 0 ? limit : files::FolderWatch::kNamesLimit;
}

quint64 folderReads() { return cache().reads; }

} // namespace ui
