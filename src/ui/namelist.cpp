// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/namelist.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// Every default-made list starts from this one empty vector, so two of them share rows. It must
// never be changed in place; ownRows copies it first.
const std::shared_ptr<std::vector<NameList::Slot>>& noRows() {
    static const auto rows = std::make_shared<std::vector<NameList::Slot>>();
    return rows;
}

} // namespace

bool listsBefore(const QString& a, const QString& b) {
    // "a.txt" and "A.txt" fold alike, so the exact comparison decides and puts "A.txt" first. Only
    // equal names tie, which indexOf relies on.
    const int c = a.toCaseFolded().compare(b.toCaseFolded());
    return c != 0 ? c < 0 : a < b;
}

NameList::NameList() : text_(std::make_shared<std::string>()), rows_(noRows()) {}

NameList::NameList(std::string text, std::vector<Slot> rows)
    : text_(std::make_shared<std::string>(std::move(text))),
      rows_(std::make_shared<std::vector<Slot>>(std::move(rows))) {
    for (const Slot& s : *rows_)
        liveBytes_ += s.length;
}

NameList::NameList(std::shared_ptr<std::string> text, std::vector<Slot> rows, size_t liveBytes)
    : text_(std::move(text)), rows_(std::make_shared<std::vector<Slot>>(std::move(rows))),
      liveBytes_(liveBytes) {}

bool NameList::isPlain(QStringView name) {
    // One character outside 0x20 to 0x7E, such as a tab or an accented letter, makes the whole
    // name wide. An empty name is plain.
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

std::string_view NameList::plainBytes(qsizetype row) const {
    const Slot& s = (*rows_)[size_t(row)];
    return {text_->data() + s.at, s.length};
}

QString NameList::text(const char* bytes, size_t length, bool wide) {
    if (!wide)
        return QString::fromLatin1(bytes, qsizetype(length));
    // `length` counts bytes, so 6 bytes give 3 characters. They are copied because a wide name may
    // start at an odd offset in the buffer.
    QString name(qsizetype(length / 2), Qt::Uninitialized);
    std::memcpy(name.data(), bytes, length);
    return name;
}

QString NameList::at(qsizetype row) const {
    const Slot& s = (*rows_)[size_t(row)];
    return text(text_->data() + s.at, s.length, s.wide);
}

// Binary search, right only while the rows are sorted by listsBefore. Gives size() when every row
// comes before `name`, which insert accepts as an append.
qsizetype NameList::lowerBound(const QString& name) const {
    qsizetype low = 0;
    qsizetype high = size();
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (listsBefore(at(mid), name))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

qsizetype NameList::indexOf(const QString& name) const {
    const qsizetype row = lowerBound(name);
    return row < size() && at(row) == name ? row : -1;
}

void NameList::ownRows() {
    // Rows that another list also holds are copied before a change; rows held by this list alone
    // are changed in place.
    if (rows_.use_count() > 1 || rows_ == noRows())
        rows_ = std::make_shared<std::vector<Slot>>(*rows_);
}

void NameList::insert(qsizetype row, const QString& name) {
    const bool wide = !isPlain(name);
    const QByteArray bytes =
        wide ? QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2) : name.toLatin1();
    // A buffer grown far past what this list shows (removed names, names
    // other copies added) is left to those copies: this list takes a fresh one.
    if (text_->size() > 2 * liveBytes_ + 65536) {
        // With 10000 live bytes this happens once the buffer exceeds 85536 bytes. Only the names
        // still listed are copied, in row order.
        auto fresh = std::make_shared<std::string>();
        fresh->reserve(liveBytes_ + size_t(bytes.size()));
        auto rows = std::make_shared<std::vector<Slot>>();
        rows->reserve(rows_->size() + 1);
        for (const Slot& s : *rows_) {
            // The offset is taken before the append, so it is where the name's bytes will start.
            rows->push_back({quint32(fresh->size()), s.length, s.wide});
            fresh->append(text_->data() + s.at, s.length);
        }
        text_ = std::move(fresh);
        rows_ = std::move(rows);
    } else {
        ownRows();
    }
    // Slots hold offsets, not pointers, so the other copies' rows stay right even if this append
    // moves the buffer.
    const auto at = quint32(text_->size());
    text_->append(bytes.constData(), size_t(bytes.size()));
    rows_->insert(rows_->begin() + row, Slot{at, quint32(bytes.size()), wide});
    liveBytes_ += size_t(bytes.size());
}

// Only the row goes. The name's bytes stay in the buffer, which copies may still read, until an
// insert finds it overgrown.
void NameList::removeAt(qsizetype row) {
    ownRows();
    liveBytes_ -= (*rows_)[size_t(row)].length;
    rows_->erase(rows_->begin() + row);
}

QStringList NameList::toStringList() const {
    QStringList names;
    names.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        names.append(at(row));
    return names;
}

bool operator==(const NameList& a, const NameList& b) {
    if (a.rows_ == b.rows_ && a.text_ == b.text_)
        return true;
    if (a.size() != b.size())
        return false;
    // Offsets are not compared, since equal lists can hold their names at different places.
    for (size_t row = 0; row < a.rows_->size(); ++row) {
        const NameList::Slot& x = (*a.rows_)[row];
        const NameList::Slot& y = (*b.rows_)[row];
        if (x.wide != y.wide || x.length != y.length ||
            std::memcmp(a.text_->data() + x.at, b.text_->data() + y.at, x.length) != 0)
            return false;
    }
    return true;
}

} // namespace ui
