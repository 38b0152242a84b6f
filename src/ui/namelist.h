// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Sort order of the lists: by name ignoring case, ties by exact name.
bool listsBefore(const QString& a, const QString& b);

// The names of a file list, in list order: a name of plain ASCII without
// control characters (nearly every record's) as its bytes, any other as its
// UTF-16 units, which keep every name exactly, byte escapes included. The
// names a folder reading found lie in one shared buffer, so a folder of a
// million names costs its names' bytes and eight bytes a row, not a string
// apiece. A row becomes a QString only when it is asked for (shown, chosen,
// or compared with a name).
//
// The rows are kept in blocks of at most a few thousand, each block holding
// the names put into it since the reading. Copies share the blocks; a copy
// that changes copies only the block that changes and the short list of
// blocks, so an insert or a removal costs a block, however long the list.
// A list whose shared buffer has grown to twice the names it shows (removed
// names, or a list filtered from a longer one) makes itself a fresh one.
class NameList {
public:
    // Where a row's bytes lie: `length` bytes from `at`, as UTF-16 units when
    // `wide`, in the reading's buffer or, when `local`, in its block's own.
    struct Slot {
        quint32 at;
        quint32 length : 30;
        quint32 wide : 1;
        quint32 local : 1;
    };

    // One row's name as it is stored.
    struct Name {
        std::string_view bytes;
        bool wide;
        QString text() const { return NameList::text(bytes.data(), bytes.size(), wide); }
    };

    // Whether `name` is stored as its bytes: plain ASCII, no control characters.
    static bool isPlain(QStringView name);
    // The name stored in the `length` bytes at `bytes`, as UTF-16 units when `wide`.
    static QString text(const char* bytes, size_t length, bool wide);

    NameList();
    // The rows `rows` of `text`, already in list order; none of them local.
    NameList(std::string text, std::vector<Slot> rows);

    qsizetype size() const { return qsizetype(rows_->count); }
    bool isEmpty() const { return rows_->count == 0; }
    QString at(qsizetype row) const { return name(row).text(); }
    Name name(qsizetype row) const;
    // The bytes all the rows' names take.
    size_t textBytes() const { return liveBytes_; }
    // Whether the row's name is plain ASCII, and then its bytes, valid until
    // the list or a copy of it changes.
    bool isPlain(qsizetype row) const { return !name(row).wide; }
    std::string_view plainBytes(qsizetype row) const { return name(row).bytes; }

    // The first row that does not come before `name` in list order.
    qsizetype lowerBound(const QString& name) const;
    // The row that holds `name`, or -1.
    qsizetype indexOf(const QString& name) const;

    void insert(qsizetype row, const QString& name);
    void removeAt(qsizetype row);

    // The rows whose names `keep` holds for, in order; the list itself when it holds for every row.
    NameList filtered(const std::function<bool(const Name&)>& keep) const;

    // Whether both are one list, unchanged since one was copied from the other.
    bool sharesRows(const NameList& other) const { return rows_ == other.rows_; }
    QStringList toStringList() const;

    friend bool operator==(const NameList& a, const NameList& b);
    friend bool operator!=(const NameList& a, const NameList& b) { return !(a == b); }

private:
    struct Block {
        std::vector<Slot> rows;
        std::string text;    // the names put into the block since the reading (local rows)
        size_t textLive = 0; // the bytes of `text` that rows still show
    };
    struct Rows {
        std::vector<std::shared_ptr<Block>> blocks; // none empty
        std::vector<size_t> ends;                   // rows in blocks 0 to i
        size_t count = 0;
    };
    class Builder;
    // Appends rows `begin` to `end` of `from` to `into`, the names put into `from` with them.
    static void appendRows(Block& into, const Block& from, size_t begin, size_t end);

    NameList(std::shared_ptr<const std::string> text, std::shared_ptr<Rows> rows, size_t liveBytes);
    Name nameIn(const Block& block, const Slot& slot) const;
    // The block that holds `row` (or where a row appended would go), and the row's place in it.
    std::pair<size_t, size_t> locate(size_t row) const;
    void ownRows();
    Block& ownBlock(size_t block);
    // Moves the ends of `block` and those after it by `rows`.
    void shiftEnds(size_t block, ptrdiff_t rows);
    void splitIfFull(size_t block);
    void joinIfShort(size_t block);
    void compactIfSparse();
    void forEachName(const std::function<void(const Name&)>& take) const;

    std::shared_ptr<const std::string> text_;
    std::shared_ptr<Rows> rows_;
    size_t liveBytes_ = 0; // the bytes the rows span
};

} // namespace ui
