// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Sort order of the lists: by name ignoring case, ties by exact name.
bool listsBefore(const QString& a, const QString& b);

// The names of a file list, in list order, in one shared buffer: a name of
// plain ASCII without control characters (nearly every record's) as its
// bytes, any other as its UTF-16 units, which keep every name exactly, byte
// escapes included. A folder of a million names costs its names' bytes and
// eight bytes a row, not a string apiece. A row becomes a QString only when it is asked for
// (shown, chosen, or compared with a name). Copies share the buffer and the
// rows; a copy that changes takes rows of its own. New names are added to the
// end of the buffer, which every copy may share, so no copy's rows move; a
// copy whose buffer has grown to twice what it shows makes itself a fresh one.
class NameList {
public:
    // Where a row's bytes lie in the buffer: `length` bytes from `at`, as
    // UTF-16 units when `wide`.
    struct Slot {
        quint32 at;
        quint32 length : 31;
        quint32 wide : 1;
    };

    // Whether `name` is stored as its bytes: plain ASCII, no control characters.
    static bool isPlain(QStringView name);
    // The name stored in the `length` bytes at `bytes`, as UTF-16 units when `wide`.
    static QString text(const char* bytes, size_t length, bool wide);

    NameList();
    // The rows `rows` of `text`, already in list order.
    NameList(std::string text, std::vector<Slot> rows);

    qsizetype size() const { return qsizetype(rows_->size()); }
    bool isEmpty() const { return rows_->empty(); }
    QString at(qsizetype row) const;
    // The bytes all the rows' names take.
    size_t textBytes() const { return liveBytes_; }
    // Whether the row's name is plain ASCII, and then its bytes, valid until
    // the list or a copy of it changes.
    bool isPlain(qsizetype row) const { return !(*rows_)[size_t(row)].wide; }
    std::string_view plainBytes(qsizetype row) const;

    // The first row that does not come before `name` in list order.
    qsizetype lowerBound(const QString& name) const;
    // The row that holds `name`, or -1.
    qsizetype indexOf(const QString& name) const;

    void insert(qsizetype row, const QString& name);
    void removeAt(qsizetype row);

    // The rows for which `keep(list, row)` holds, in order; the list itself when every row does.
    template <class Keep> NameList filtered(Keep keep) const;

    // Whether both are one list, unchanged since one was copied from the other.
    bool sharesRows(const NameList& other) const { return rows_ == other.rows_; }
    QStringList toStringList() const;

    friend bool operator==(const NameList& a, const NameList& b);
    friend bool operator!=(const NameList& a, const NameList& b) { return !(a == b); }

private:
    NameList(std::shared_ptr<std::string> text, std::vector<Slot> rows, size_t liveBytes);
    void ownRows();

    std::shared_ptr<std::string> text_;
    std::shared_ptr<std::vector<Slot>> rows_;
    size_t liveBytes_ = 0; // the bytes the rows span
};

template <class Keep> NameList NameList::filtered(Keep keep) const {
    const std::vector<Slot>& all = *rows_;
    size_t i = 0;
    while (i < all.size() && keep(*this, qsizetype(i)))
        ++i;
    if (i == all.size())
        return *this;
    std::vector<Slot> rows(all.begin(), all.begin() + qsizetype(i));
    size_t live = 0;
    for (const Slot& s : rows)
        live += s.length;
    for (++i; i < all.size(); ++i)
        if (keep(*this, qsizetype(i))) {
            rows.push_back(all[i]);
            live += all[i].length;
        }
    rows.shrink_to_fit();
    return NameList(text_, std::move(rows), live);
}

} // namespace ui
