// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/namelist.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// Rows a block is filled with at a reading, and the most it holds before it
// splits in two. An insert or removal moves at most a block's rows and
// renumbers the blocks after it: at a million rows, a thousand of each.
constexpr size_t kBlockRows = 1024;
// A split comes at 2049 rows and leaves 1024 and 1025, so neither half splits again until it has
// gained about as many rows once more.
constexpr size_t kMostBlockRows = 2 * kBlockRows;
// A block this short after a removal joins a neighbour that has room.
constexpr size_t kFewBlockRows = kBlockRows / 4;

} // namespace

// Packs rows into full blocks, in order; whole blocks may be taken over as they are.
class NameList::Builder {
public:
    // The caller's rows get a block only when it is flushed, so `rows` is complete once the
    // builder has gone.
    explicit Builder(Rows& rows) : rows_(rows) {}
    ~Builder() { flush(); }

    void add(const Block& from, size_t row) {
        if (!block_) {
            block_ = std::make_shared<Block>();
            block_->rows.reserve(kBlockRows);
        }
        appendRows(*block_, from, row, row + 1);
        if (block_->rows.size() == kBlockRows)
            flush();
    }
    // The part-filled block goes out first to keep the order, so a block may well be short: after
    // 300 added rows a block taken over here follows one of 300.
    void addBlock(std::shared_ptr<Block> block) {
        flush();
        push(std::move(block));
    }
    void flush() {
        if (block_)
            push(std::move(block_));
        block_.reset();
    }

private:
    void push(std::shared_ptr<Block> block) {
        // Counted before it is recorded, so ends[i] is the number of rows up to and including
        // block i: blocks of 1024 and 300 rows give 1024 and 1324.
        rows_.count += block->rows.size();
        rows_.ends.push_back(rows_.count);
        rows_.blocks.push_back(std::move(block));
    }

    Rows& rows_;
    std::shared_ptr<Block> block_;
};

namespace {

// Empty lists share one empty text, so text_ can be dereferenced without a null check.
const std::shared_ptr<const std::string>& noText() {
    static const auto text = std::make_shared<const std::string>();
    return text;
}

} // namespace

// The folded names decide first: "b.txt" comes after "A.txt". "A.txt" and "a.txt" fold alike, so
// the exact comparison puts "A.txt" first. Rows sorted in any other order would mislead the binary
// search of lowerBound.
bool listsBefore(const QString& a, const QString& b) {
    const int c = a.toCaseFolded().compare(b.toCaseFolded());
    return c != 0 ? c < 0 : a < b;
}

NameList::NameList() : text_(noText()), rows_(std::make_shared<Rows>()) {}

// Takes rows already in list order whose slots point into `text`. 2500 rows become blocks of 1024,
// 1024 and 452, with ends 1024, 2048 and 2500.
NameList::NameList(std::string text, std::vector<Slot> rows)
    : text_(std::make_shared<const std::string>(std::move(text))), rows_(std::make_shared<Rows>()) {
    rows_->blocks.reserve((rows.size() + kBlockRows - 1) / kBlockRows);
    rows_->ends.reserve(rows_->blocks.capacity());
    for (size_t from = 0; from < rows.size(); from += kBlockRows) {
        auto block = std::make_shared<Block>();
        const size_t to = std::min(rows.size(), from + kBlockRows);
        block->rows.assign(rows.begin() + qsizetype(from), rows.begin() + qsizetype(to));
        for (const Slot& s : block->rows)
            liveBytes_ += s.length;
        rows_->count = to;
        rows_->ends.push_back(to);
        rows_->blocks.push_back(std::move(block));
    }
}

NameList::NameList(std::shared_ptr<const std::string> text, std::shared_ptr<Rows> rows, size_t liveBytes)
    : text_(std::move(text)), rows_(std::move(rows)), liveBytes_(liveBytes) {}

bool NameList::isPlain(QStringView name) {
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

QString NameList::text(const char* bytes, size_t length, bool wide) {
    if (!wide)
        return QString::fromLatin1(bytes, qsizetype(length));
    // Two bytes make one UTF-16 unit. They are copied, not read in place, as a name may start at
    // an odd offset of the buffer.
    QString name(qsizetype(length / 2), Qt::Uninitialized);
    std::memcpy(name.data(), bytes, length);
    return name;
}

NameList::Name NameList::nameIn(const Block& block, const Slot& slot) const {
    // A local slot counts from the start of its block's own text, any other from the text the
    // whole list shares. The view points into that buffer and lasts only as long as the buffer
    // stays unchanged.
    const char* bytes = (slot.local ? block.text.data() : text_->data()) + slot.at;
    return {std::string_view(bytes, slot.length), slot.wide != 0};
}

std::pair<size_t, size_t> NameList::locate(size_t row) const {
    const std::vector<size_t>& ends = rows_->ends;
    if (ends.empty())
        return {0, 0};
    if (row >= rows_->count) // past the end: the end of the last block
        return {ends.size() - 1, rows_->blocks.back()->rows.size()};
    // The first end greater than `row` marks its block: with ends 1024 and 1324, row 1023 is the
    // last of block 0 and row 1024 is place 0 of block 1.
    const auto block = size_t(std::upper_bound(ends.begin(), ends.end(), row) - ends.begin());
    return {block, row - (block > 0 ? ends[block - 1] : 0)};
}

NameList::Name NameList::name(qsizetype row) const {
    const auto [block, at] = locate(size_t(row));
    const Block& b = *rows_->blocks[block];
    return nameIn(b, b.rows[at]);
}

// The first row that does not list before `name`, which is where it stands or would be inserted;
// size() when every row lists before it.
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
    // Ties are ordered by exact name, so names that differ only in case have rows of their own and
    // the search lands on the right one.
    return row < size() && at(row) == name ? row : -1;
}

// Copies the block pointers and ends, not the blocks. It must come before ownBlock: a pointer
// replaced in shared Rows would change the other lists too.
void NameList::ownRows() {
    if (rows_.use_count() > 1)
        rows_ = std::make_shared<Rows>(*rows_);
}

// The copy takes the block's own text along, so its local slots keep their offsets.
NameList::Block& NameList::ownBlock(size_t block) {
    std::shared_ptr<Block>& b = rows_->blocks[block];
    if (b.use_count() > 1)
        b = std::make_shared<Block>(*b);
    return *b;
}

// Slots that are not local are copied as they are, so both blocks must belong to lists with the
// same text_. Local names are copied one by one, which leaves behind the bytes of removed ones.
void NameList::appendRows(Block& into, const Block& from, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        Slot s = from.rows[i];
        if (s.local) {
            s.at = quint32(into.text.size());
            // The offset is read from the source slot again, as s.at already holds the new one.
            into.text.append(from.text.data() + from.rows[i].at, s.length);
            into.textLive += s.length;
        }
        into.rows.push_back(s);
    }
}

// The order is not checked here: `row` has to be what lowerBound gives for the name.
void NameList::insert(qsizetype row, const QString& name) {
    const bool wide = !isPlain(name);
    const QByteArray bytes =
        wide ? QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2) : name.toLatin1();
    ownRows();
    // An empty list gets an empty block, for which locate answers block 0, place 0.
    if (rows_->blocks.empty()) {
        rows_->blocks.push_back(std::make_shared<Block>());
        rows_->ends.push_back(0);
    }
    // A row between two blocks goes to the end of the first.
    const auto [block, at] = locate(row > 0 ? size_t(row) - 1 : 0);
    // With ends 1024 and 1324, row 1024 is found through row 1023 and goes to place 1024 of block
    // 0. A row equal to size() is appended to the last block in the same way.
    const size_t place = row > 0 ? at + 1 : 0;
    Block& b = ownBlock(block);
    const auto from = quint32(b.text.size());
    b.text.append(bytes.constData(), size_t(bytes.size()));
    b.textLive += size_t(bytes.size());
    b.rows.insert(b.rows.begin() + qsizetype(place), Slot{from, quint32(bytes.size()), wide, 1});
    liveBytes_ += size_t(bytes.size());
    // The ends must count the new row before a split, which keeps this block's end as that of its
    // second half. The split may free the block, so `b` is not used after it.
    shiftEnds(block, 1);
    splitIfFull(block);
    compactIfSparse();
}

void NameList::removeAt(qsizetype row) {
    ownRows();
    const auto [block, at] = locate(size_t(row));
    Block& b = ownBlock(block);
    // Copied, as the erase overwrites the slot.
    const Slot gone = b.rows[at];
    liveBytes_ -= gone.length;
    b.rows.erase(b.rows.begin() + qsizetype(at));
    shiftEnds(block, -1);
    // No empty block stays behind: operator== reads a block's first row without asking whether
    // there is one.
    if (b.rows.empty()) {
        rows_->blocks.erase(rows_->blocks.begin() + qsizetype(block));
        rows_->ends.erase(rows_->ends.begin() + qsizetype(block));
    } else if (gone.local) {
        // The block's own names, taken afresh once most of them are gone.
        b.textLive -= gone.length;
        // With 1000 live bytes the text is rebuilt once it passes 6096; the fixed part keeps small
        // blocks from being copied at every few removals.
        if (b.text.size() > 2 * b.textLive + 4096) {
            auto fresh = std::make_shared<Block>();
            fresh->rows.reserve(b.rows.size());
            appendRows(*fresh, b, 0, b.rows.size());
            rows_->blocks[block] = std::move(fresh);
        }
    }
    // When the last block has just been dropped, `block` is past the end, and the one before it is
    // looked at instead.
    if (!rows_->blocks.empty())
        joinIfShort(std::min(block, rows_->blocks.size() - 1));
    compactIfSparse();
}

void NameList::splitIfFull(size_t block) {
    const Block& b = *rows_->blocks[block];
    if (b.rows.size() <= kMostBlockRows)
        return;
    const size_t half = b.rows.size() / 2;
    auto first = std::make_shared<Block>();
    auto second = std::make_shared<Block>();
    first->rows.reserve(kBlockRows);
    second->rows.reserve(kBlockRows);
    // Both halves are copied before the old block is replaced, since that may free it.
    appendRows(*first, b, 0, half);
    appendRows(*second, b, half, b.rows.size());
    rows_->blocks[block] = std::move(first);
    rows_->blocks.insert(rows_->blocks.begin() + qsizetype(block) + 1, std::move(second));
    // Only the end of the first half is new: an end of 2049 in block 0 becomes 1024 and 2049.
    rows_->ends.insert(rows_->ends.begin() + qsizetype(block),
                       (block > 0 ? rows_->ends[block - 1] : 0) + half);
}

void NameList::joinIfShort(size_t block) {
    if (rows_->blocks.size() < 2 || rows_->blocks[block]->rows.size() >= kFewBlockRows)
        return;
    // With the shorter neighbour, when both fit in a block as a reading fills it.
    const bool withNext =
        block == 0 || (block + 1 < rows_->blocks.size() &&
                       rows_->blocks[block + 1]->rows.size() < rows_->blocks[block - 1]->rows.size());
    const size_t first = withNext ? block : block - 1;
    const Block& a = *rows_->blocks[first];
    const Block& b = *rows_->blocks[first + 1];
    // Blocks of 200 and 700 rows join; 200 and 900 stay apart, as 1100 rows would pass a full
    // block.
    if (a.rows.size() + b.rows.size() > kBlockRows)
        return;
    auto joined = std::make_shared<Block>();
    joined->rows.reserve(kBlockRows);
    appendRows(*joined, a, 0, a.rows.size());
    appendRows(*joined, b, 0, b.rows.size());
    rows_->blocks[first] = std::move(joined);
    rows_->blocks.erase(rows_->blocks.begin() + qsizetype(first) + 1);
    // The first end goes and the second stays, as it already counts both: 200 and 900 become 900.
    rows_->ends.erase(rows_->ends.begin() + qsizetype(first));
}

void NameList::shiftEnds(size_t block, ptrdiff_t rows) {
    for (auto end = rows_->ends.begin() + qsizetype(block); end != rows_->ends.end(); ++end)
        *end = size_t(ptrdiff_t(*end) + rows);
    rows_->count = size_t(ptrdiff_t(rows_->count) + rows);
}

void NameList::compactIfSparse() {
    // The reading's buffer, once it holds more than twice what this list
    // shows, is left to the lists that still need it: the rows take a fresh one.
    if (text_->size() <= 2 * liveBytes_ + 65536)
        return;
    // The new text is complete before the list is replaced, as the names are still read from the
    // old one. Local names move into it too, and the blocks are full again.
    std::string text;
    text.reserve(liveBytes_);
    std::vector<Slot> rows;
    rows.reserve(rows_->count);
    forEachName([&](const Name& name) {
        rows.push_back({quint32(text.size()), quint32(name.bytes.size()), name.wide, 0});
        text.append(name.bytes);
    });
    *this = NameList(std::move(text), std::move(rows));
}

void NameList::forEachName(const std::function<void(const Name&)>& take) const {
    for (const auto& block : rows_->blocks)
        for (const Slot& s : block->rows)
            take(nameIn(*block, s));
}

NameList NameList::filtered(const std::function<bool(const Name&)>& keep) const {
    auto rows = std::make_shared<Rows>();
    bool all = true;
    size_t live = 0;
    {
        Builder builder(*rows);
        // Filled for a whole block before any row is added, so that a block kept entirely can be
        // shared rather than copied.
        std::vector<bool> kept;
        for (const auto& block : rows_->blocks) {
            kept.assign(block->rows.size(), false);
            size_t keptCount = 0;
            for (size_t i = 0; i < block->rows.size(); ++i)
                if (keep(nameIn(*block, block->rows[i]))) {
                    kept[i] = true;
                    ++keptCount;
                    live += block->rows[i].length;
                }
            if (keptCount == block->rows.size()) {
                builder.addBlock(block); // shared as it is
                continue;
            }
            all = false;
            for (size_t i = 0; i < block->rows.size(); ++i)
                if (kept[i])
                    builder.add(*block, i);
        }
    }
    // Handing back the same rows and text lets operator== answer from the pointers alone.
    if (all)
        return *this;
    // The result still holds the whole text. If 100,000 bytes of 10,000,000 are kept, the limit is
    // 265,536, so the names are copied out and the large buffer is let go.
    NameList list(text_, std::move(rows), live);
    list.compactIfSparse();
    return list;
}

QStringList NameList::toStringList() const {
    QStringList names;
    names.reserve(size());
    forEachName([&names](const Name& name) { names.append(name.text()); });
    return names;
}

bool operator==(const NameList& a, const NameList& b) {
    if (a.rows_ == b.rows_ && a.text_ == b.text_)
        return true;
    if (a.size() != b.size())
        return false;
    // Row by row, a block that both share at the same rows skipped whole.
    const auto& x = a.rows_->blocks;
    const auto& y = b.rows_->blocks;
    // i and j are the blocks, p and q the rows within them; they advance separately, as equal
    // lists may be cut into blocks differently.
    size_t i = 0, j = 0, p = 0, q = 0;
    while (i < x.size() && j < y.size()) {
        // The same block means the same names only over the same text, since its slots may point
        // there.
        if (p == 0 && q == 0 && x[i] == y[j] && a.text_ == b.text_) {
            ++i;
            ++j;
            continue;
        }
        const NameList::Name m = a.nameIn(*x[i], x[i]->rows[p]);
        const NameList::Name n = b.nameIn(*y[j], y[j]->rows[q]);
        if (m.wide != n.wide || m.bytes != n.bytes)
            return false;
        if (++p == x[i]->rows.size()) {
            ++i;
            p = 0;
        }
        if (++q == y[j]->rows.size()) {
            ++j;
            q = 0;
        }
    }
    // Both lists have the same number of rows, so they run out together.
    return true;
}

} // namespace ui
