// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folderlisting.h"

#include "files/folderfiles.h"
#include "files/folderwatch.h"
#include "files/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdint>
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

// The names in list order: by name ignoring case, ties by exact name. The
// names go into one buffer as they are read, as NameList keeps them; a name
// of plain ASCII is its own sort key once in lower case, and any other has
// its key (appendKey) put right after it. The keys are sorted eight bytes at a
// time, held as one number: first by their first eight, then each run of
// alike ones by the next eight, and so on, so that names which begin alike,
// as record files often do, still compare as two numbers.
class Sorter {
public:
    // Room for about `count` names of `bytes` bytes in all. Room that is
    // never written costs no memory.
    void reserve(size_t count, size_t bytes) {
        entries_.reserve(count);
        text_.reserve(bytes);
    }

    // A name of plain ASCII without control characters: shown as its bytes.
    void addPlain(const char* bytes, size_t length) {
        if (!roomFor(length))
            return;
        const auto at = quint32(text_.size());
        text_.append(bytes, length);
        entries_.push_back({0, at, quint16(length), 0});
    }

    // Any other name, as it is shown.
    void add(const QString& name) {
        if (NameList::isPlain(name)) {
            const QByteArray bytes = name.toLatin1();
            addPlain(bytes.constData(), size_t(bytes.size()));
            return;
        }
        const auto length = size_t(name.size()) * 2;
        if (!roomFor(length * 3))
            return;
        const auto at = quint32(text_.size());
        text_.append(reinterpret_cast<const char*>(name.utf16()), length);
        appendKey(text_, name.toCaseFolded());
        entries_.push_back({0, at, quint16(length), quint16(text_.size() - at - length)});
    }

    NameList sorted() {
        sort(entries_.data(), entries_.data() + entries_.size(), 0);
        std::vector<NameList::Slot> rows;
        rows.reserve(entries_.size());
        for (const Entry& e : entries_)
            rows.push_back({e.at, e.length, e.keyLength != 0, 0});
        std::vector<Entry>().swap(entries_);
        return NameList(std::move(text_), std::move(rows));
    }

private:
    // A name's place in the buffer. A file name has at most 255 bytes, and
    // shows as at most four characters a byte: lengths fit in 16 bits. A key
    // is never empty, as no name is.
    struct Entry {
        quint64 head;      // eight bytes of the key, from the depth being sorted
        quint32 at;        // the name's first byte in the buffer
        quint16 length;    // of the name, in bytes
        quint16 keyLength; // of the key after it; 0: a plain name, its own key in lower case
    };

    // The rows address the buffer in 32 bits: a folder whose names pass
    // 4 GB (some two hundred million files) lists those that fit.
    bool roomFor(size_t bytes) const { return text_.size() + bytes <= UINT32_MAX; }

    size_t keyLength(const Entry& e) const { return e.keyLength != 0 ? e.keyLength : e.length; }

    // Bytes `depth` to `depth` + 7 of the key, big-endian so that the numbers
    // compare as the bytes do; past its end a key counts as zeros.
    quint64 headAt(const Entry& e, size_t depth) const {
        quint64 head = 0;
        if (e.keyLength == 0) {
            const char* name = text_.data() + e.at;
            for (size_t i = depth; i < depth + 8; ++i) {
                uchar c = i < e.length ? uchar(name[i]) : 0u;
                if (c >= 'A' && c <= 'Z')
                    c += 'a' - 'A';
                head = head << 8 | c;
            }
        } else {
            const char* key = text_.data() + e.at + e.length;
            for (size_t i = depth; i < depth + 8; ++i)
                head = head << 8 | (i < e.keyLength ? uchar(key[i]) : 0u);
        }
        return head;
    }

    // Alike keys: the exact names decide, as QStrings compare.
    bool exactBefore(const Entry& a, const Entry& b) const {
        const char* x = text_.data() + a.at;
        const char* y = text_.data() + b.at;
        if (a.keyLength == 0 && b.keyLength == 0) // plain ASCII: bytes compare as the text does
            return std::string_view(x, a.length) < std::string_view(y, b.length);
        return NameList::text(x, a.length, a.keyLength != 0) < NameList::text(y, b.length, b.keyLength != 0);
    }

    // Sorts entries whose keys agree before `depth`.
    void sort(Entry* begin, Entry* end, size_t depth) {
        if (end - begin < 2)
            return;
        bool goesOn = false;
        for (Entry* e = begin; e != end; ++e) {
            e->head = headAt(*e, depth);
            goesOn = goesOn || keyLength(*e) > depth + 8;
        }
        if (!goesOn) {
            // Every key ends here: alike heads are alike keys, and the
            // exact names decide.
            std::sort(begin, end, [this](const Entry& a, const Entry& b) {
                if (a.head != b.head)
                    return a.head < b.head;
                if (keyLength(a) != keyLength(b))
                    return keyLength(a) < keyLength(b);
                return exactBefore(a, b);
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

    std::string text_;
    std::vector<Entry> entries_;
};

// The regular files of `path`, in list order; `maybeLinks` counts the
// entries that are links or of a type the folder does not tell. `count` and
// `bytes`: how many names, of how many bytes, there were at the last reading.
NameList readFolder(const QString& path, size_t* maybeLinks, size_t count, size_t bytes) {
    Sorter sorter;
    // A folder's size is about the bytes of its names, and more than
    // sixteen times their count on every common file system.
    const auto folderSize = size_t(std::max<qint64>(0, QFileInfo(path).size()));
    sorter.reserve(std::max(count, folderSize / 16) + 16, std::max(bytes, folderSize) + 4096);
    files::forEachRegularFile(
        files::nativePath(path),
        [&sorter](std::string_view plain, QString* shown) {
            if (shown)
                sorter.add(*shown);
            else
                sorter.addPlain(plain.data(), plain.size());
        },
        maybeLinks);
    return sorter.sorted();
}

struct Cache {
    QString folder;
    bool valid = false;
    bool watched = false;
    NameList names; // sorted
    QHash<QString, NameList> byPattern;
    quint64 reads = 0;
    // Each change of the names, and each reading, is one generation. The
    // changes after generation `logBase` are kept, oldest first, so a list a
    // few generations behind takes in just those.
    quint64 generation = 0;
    quint64 logBase = 0;
    std::vector<NameChange> log;
    size_t maybeLinks = 0; // a link shows what its target is: any change reads whole
    size_t namesLimit = SIZE_MAX;
    files::FolderWatch watch;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

constexpr size_t kLogLimit = 4096;

// A name the folder reading shows as its bytes, in every encoding, and as
// nothing else.
bool plainName(const std::string& name) { return files::isPlainName(name); }

// Brings c.names up to date with the names the watch reported, each checked
// as the folder is now, as a reading of the folder would. False when a
// reading is needed instead: a name in another encoding (which may change how
// a twin shows), a link, or an entry that cannot be told.
bool takeNews(Cache& c, const std::vector<std::string>& names) {
    if (c.maybeLinks > 0 || !std::all_of(names.begin(), names.end(), plainName))
        return false;
    const quint64 before = c.generation;
    for (const std::string& bytes : names) {
        const files::EntryState state = files::entryState(bytes);
        if (state == files::EntryState::Link || state == files::EntryState::Unknown)
            return false;
        const bool present = state == files::EntryState::RegularFile;
        QString name = QString::fromLatin1(bytes);
        const qsizetype row = c.names.lowerBound(name);
        const bool listed = row < c.names.size() && c.names.isPlain(row) && c.names.plainBytes(row) == bytes;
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
    // The oldest changes go, but never those of this burst: a list that was
    // up to date before it takes it in name by name, however long it is.
    if (c.log.size() > kLogLimit) {
        const size_t dropped = c.log.size() - std::max(kLogLimit / 2, size_t(c.generation - before));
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
    const auto count = size_t(c.names.size());
    const size_t bytes = c.names.textBytes();
    c.byPattern.clear();
    c.names = NameList();
    c.maybeLinks = 0;
    c.names = readFolder(QStringLiteral("."), &c.maybeLinks, count, bytes);
    c.valid = true;
    ++c.reads;
    c.logBase = ++c.generation;
    c.log.clear();
}

NameList matching(Cache& c, const QString& pattern) {
    auto found = c.byPattern.constFind(pattern);
    if (found != c.byPattern.constEnd())
        return *found;
    const files::ListPattern compiled(pattern);
    NameList names = c.names.filtered([&compiled](const NameList::Name& name) {
        return name.wide ? compiled.matches(name.text()) : compiled.matchesAscii(name.bytes);
    });
    c.byPattern.insert(pattern, names);
    return names;
}

} // namespace

NameList matchingFiles(const QString& pattern) {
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

void setWatchNamesLimit(size_t limit) { cache().namesLimit = limit > 0 ? limit : SIZE_MAX; }

quint64 folderReads() { return cache().reads; }

} // namespace ui
