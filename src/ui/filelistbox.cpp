// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filelistbox.h"

#include <QAccessible>

#include "ui/folderlisting.h"
#include "ui/listkeys.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace ui {

// The names of a list, one row each, with nothing but their text.
class FileNameModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The reference shows the model's own list, so setNames, adopt and take change what it refers
    // to. Whoever needs an old name across such a call has to copy it first, as showNames does
    // with `kept`.
    const NameList& names() const { return names_; }
    void setNames(const NameList& names) {
        // A reset makes the view drop its selection and current entry, so showNames reads the
        // chosen name before it and chooses that name again after it.
        beginResetModel();
        names_ = names;
        endResetModel();
    }
    // Takes `names` without telling the views: for a list equal to the shown one.
    void adopt(const NameList& names) { names_ = names; }
    // Puts a name in its place in the order, or takes it out, telling the views
    // of the one row.
    void take(const NameChange& change) {
        // The place comes from the order of the names, so `names_` has to stay sorted. With rows a
        // and c, adding b finds row 1, sees c there and inserts b before it.
        const auto row = int(names_.lowerBound(change.name));
        // True when the list is already as the change wants it: the name is there and is to be
        // added, or is missing and is to be removed. A repeated change thus does nothing.
        if ((row < names_.size() && names_.at(row) == change.name) == change.added)
            return;
        if (change.added) {
            // The begin and end calls have to enclose the change itself: Qt moves its persistent
            // indexes, the selection among them, by the row named here.
            beginInsertRows({}, row, row);
            names_.insert(row, change.name);
            endInsertRows();
        } else {
            beginRemoveRows({}, row, row);
            names_.removeAt(row);
            endRemoveRows();
        }
    }

    // Without the general checks: laying the list out asks for every row.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
        // A valid parent gets no child, since the list is flat, and a row out of range gets an
        // invalid index. Callers such as moveCursor rely on that instead of checking themselves.
        return row >= 0 && row < names_.size() && column == 0 && !parent.isValid() ? createIndex(row, 0)
                                                                                   : QModelIndex();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(names_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The delegate asks for fonts, icons, colours and size hints by other roles; an empty
        // answer leaves those to its defaults, so a row's size follows from its text.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= names_.size())
            return {};
        return names_.at(index.row());
    }

private:
    NameList names_;
};

// The model is a child of the box and is destroyed with it. setModel gives the view a new
// selection model, so the connection to selectionChanged has to come after it.
FileListBox::FileListBox(QWidget* parent, const QString& name)
    : QListView(parent), model_(new FileNameModel(this)) {
    setObjectName(name);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListBox::choiceChanged);
    connect(this, &QAbstractItemView::clicked, this, &FileListBox::clickedAt);
}

void FileListBox::setPattern(const QString& pattern) {
    pattern_ = pattern;
    // The generation reached so far belongs to the list of the old pattern. Kept, it would make
    // refresh ask for the changes since then and apply them to rows that pattern had chosen.
    generation_ = 0;
    refresh();
}

// Asks what has changed since the last generation seen and remembers the new one. The answer leads
// to a whole new list, to single rows put in or taken out, or, with no changes, to nothing at all.
void FileListBox::refresh() {
    const ListChanges changes = listChanges(pattern_, generation_);
    generation_ = changes.generation;
    if (changes.whole)
        showNames(changes.names);
    else if (!changes.changes.isEmpty())
        takeChanges(changes.changes);
}

// Tries the cheap ways out first: shared rows, then equal names. A list that really differs costs
// a model reset, after which the chosen name and the scroll position are put back.
void FileListBox::showNames(const NameList& names) {
    if (names.sharesRows(model_->names()))
        return;
    // Equal names need no reset, so the selection, the current entry and the scroll position stay
    // untouched while the model takes over the new list.
    if (names == model_->names()) {
        model_->adopt(names);
        return;
    }
    const QString kept = fileName();
    const int scrolled = verticalScrollBar()->value();
    // Choosing the kept name again changes the selection, which reaches choiceChanged. The flag
    // stops that from raising Click for a choice the user did not make.
    refreshing_ = true;
    model_->setNames(names);
    if (!kept.isEmpty()) {
        // The kept name may now stand in another row, so it is looked up by name. If it is gone,
        // nothing is chosen.
        const qsizetype row = names.indexOf(kept);
        if (row >= 0)
            setCurrentIndex(model_->index(int(row)));
    }
    // Comes after setCurrentIndex, which may itself scroll to the chosen row. The scroll bar
    // limits the value to its range.
    verticalScrollBar()->setValue(scrolled);
    refreshing_ = false;
}

// The counterpart of showNames for a few rows: the rest of the list stays, so the selection moves
// along with its row. The choice is settled before the first row changes, while chosenRow still
// fits the names in the model.
void FileListBox::takeChanges(const QList<NameChange>& changes) {
    const int scrolled = verticalScrollBar()->value();
    refreshing_ = true;
    // As after showing the list anew: the current entry is the chosen one, or
    // there is none. So the view never moves the choice to a neighbour of a
    // removed row.
    const QString kept = fileName();
    const bool keptGoes = std::any_of(changes.cbegin(), changes.cend(), [&kept](const NameChange& change) {
        return !change.added && change.name == kept;
    });
    // clear() drops the current entry together with the selection. In the other case a current
    // entry that strayed from the chosen one is brought back to it.
    if (kept.isEmpty() || keptGoes)
        selectionModel()->clear();
    else if (currentIndex().row() != chosenRow())
        setCurrentIndex(model_->index(chosenRow()));
    // Each change finds its row by name in the list as the changes before it left it, so no row
    // numbers have to be corrected along the way.
    for (const NameChange& change : changes)
        model_->take(change);
    verticalScrollBar()->setValue(scrolled);
    refreshing_ = false;
}

int FileListBox::chosenRow() const {
    // The chosen entry is the selected one: the list may also have a current
    // entry the user never chose (the first one, when it takes the focus).
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    // Single selection allows one chosen row at most, so the first index is the whole answer; -1
    // means that nothing is chosen.
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

QString FileListBox::fileName() const {
    const int row = chosenRow();
    // An empty text stands for no choice; choiceChanged and showNames test for it. The upper bound
    // covers a selected row that the model no longer has.
    return row < 0 || row >= model_->names().size() ? QString() : model_->names().at(row);
}

QStringList FileListBox::names() const { return model_->names().toStringList(); }

void FileListBox::mousePressEvent(QMouseEvent* event) {
    // Has to be noted before the base class handles the press, because that may already move the
    // choice. clickedAt compares it with the choice at the release.
    rowAtPress_ = chosenRow();
    changedByPress_ = false;
    QListView::mousePressEvent(event);
}

void FileListBox::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    // paintEvent gives the mouse-over look to the row in `hover_`. indexAt may start a pending
    // layout, so it is not asked while the view is in the state doItemsLayout sets.
    if (state() != ExpandingState && state() != CollapsingState)
        hover_ = indexAt(event->position().toPoint());
}

bool FileListBox::viewportEvent(QEvent* event) {
    const bool handled = QListView::viewportEvent(event);
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hover_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    // Without this the row last pointed at would keep its mouse-over look after the pointer has
    // left.
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return handled;
}

// A key that chooseFirstByArrow has handled must not reach the base class as well, which would act
// on it a second time through moveCursor.
void FileListBox::keyPressEvent(QKeyEvent* event) {
    if (!chooseFirstByArrow(this, event))
        QListView::keyPressEvent(event);
}

// The layout. Every row is as high and as wide as the last one; a row spans
// the viewport when that is wider. Scrolling goes a row at a time.

void FileListBox::layOutNow() const { const_cast<FileListBox*>(this)->executeDelayedItemsLayout(); }

// QListView tells a screen reader which entry became current or chosen by the
// entry's place in its own layout, which this list does not build; the row is
// that place here, so the events name the row.
void FileListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    // Calls the base of QListView directly, since QListView's own version would send a second
    // event. The general view still scrolls to the new current entry.
    QAbstractItemView::currentChanged(current, previous);
}

void FileListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (QAccessible::isActive()) {
        // With single selection each side holds one row at most, so the first index is enough.
        // Moving the choice from row 2 to row 5 sends SelectionAdd for 5, then SelectionRemove for
        // 2; a first choice has nothing to remove.
        for (const auto& [indexes, kind] : {std::pair{selected.indexes(), QAccessible::SelectionAdd},
                                            std::pair{deselected.indexes(), QAccessible::SelectionRemove}}) {
            if (indexes.isEmpty() || !indexes.first().isValid())
                continue;
            QAccessibleEvent event(this, kind);
            event.setChild(indexes.first().row());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Measures one row instead of all, so the cost does not grow with the list. The row count, row
// size and `laidOut_` have to be set before the base call, because that calls updateGeometries,
// which reads them.
void FileListBox::doItemsLayout() {
    // Showing or hiding a scroll bar resizes the view: no second layout for that.
    const State old = state();
    setState(ExpandingState);
    laidOutRows_ = model_->rowCount();
    // An empty list keeps this invalid size and stays not laid out, so rowRect and rowsMeeting
    // answer with nothing.
    itemSize_ = QSize();
    if (laidOutRows_ > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex last = model_->index(laidOutRows_ - 1);
        if (QAbstractItemDelegate* delegate = itemDelegateForIndex(last))
            itemSize_ = delegate->sizeHint(option, last);
    }
    laidOut_ = laidOutRows_ > 0;
    QAbstractItemView::doItemsLayout();
    setState(old);
}

void FileListBox::reset() {
    // Cleared before the base call, so that a question about geometry in between gets no answer
    // rather than one from the old rows.
    laidOut_ = false;
    QListView::reset();
}

void FileListBox::rowsInserted(const QModelIndex& parent, int start, int end) {
    // The base call schedules a new layout. Until it runs, the old row count no longer fits the
    // model; layOutNow brings it forward for callers that need positions at once.
    laidOut_ = false;
    QListView::rowsInserted(parent, start, end);
}

void FileListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    laidOut_ = false;
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

QSize FileListBox::contents() const {
    // The size of the names themselves, not stretched to the viewport as rowWidth is;
    // updateGeometries needs it like this to tell whether a horizontal scroll bar is wanted. 200
    // rows of 18 pixels give a height of 3600.
    return laidOut_ ? QSize(itemSize_.width(), laidOutRows_ * itemSize_.height()) : QSize();
}

int FileListBox::rowWidth() const { return std::max(itemSize_.width(), viewport()->width()); }

// In contents coordinates, before any scrolling: with a height of 18, row 3 covers 54 to 71.
// visualRect turns this into viewport coordinates.
QRect FileListBox::rowRect(int row) const {
    if (!laidOut_ || row < 0 || row >= laidOutRows_)
        return {};
    return QRect(0, row * itemSize_.height(), rowWidth(), itemSize_.height());
}

// Takes an area in contents coordinates and finds the rows by division, without a search. With ten
// rows of height 20, an area from 45 to 85 starts at 45 / 20 = 2 and goes on while the row's top
// is at most 85: rows 2, 3 and 4.
QList<QModelIndex> FileListBox::rowsMeeting(const QRect& area) const {
    QList<QModelIndex> rows;
    const int h = itemSize_.height();
    // The comparison lets the pixel just below the last row through: with ten rows of height 20,
    // top 200 still yields row 9. indexAt therefore checks the row's rectangle as well.
    if (!laidOut_ || h <= 0 || area.right() < 0 || area.top() > laidOutRows_ * h)
        return rows;
    // Should the model hold fewer rows than were laid out, the smaller count keeps invalid indexes
    // out of the result.
    const int rowCount = std::min(laidOutRows_, model_->rowCount());
    for (int row = area.top() < 0 ? 0 : std::min(area.top() / h, laidOutRows_ - 1);
         row < rowCount && row * h <= area.bottom(); ++row)
        rows.append(model_->index(row));
    return rows;
}

// Rows share their left edge and width, so the vertical distance between centres normally decides:
// from row 2, candidates 7 and 8 give 7. On a tie the earlier candidate stays, and no candidates
// give an invalid index.
QModelIndex FileListBox::closestRow(const QRect& target, const QList<QModelIndex>& candidates) const {
    int shortest = INT_MAX;
    QModelIndex closest;
    for (const QModelIndex& candidate : candidates) {
        const QRect r = rowRect(candidate.row());
        int distance;
        if ((target.center().x() >= r.x() && target.center().x() < r.right()) ||
            (r.center().x() >= target.x() && r.center().x() < target.right()))
            distance = std::abs(r.center().y() - target.center().y());
        else if ((target.center().y() >= r.y() && target.center().y() < r.bottom()) ||
                 (r.center().y() >= target.y() && r.center().y() < target.bottom()))
            distance = std::abs(r.center().x() - target.center().x());
        else
            distance = (r.center() - target.center()).manhattanLength();
        if (distance < shortest) {
            shortest = distance;
            closest = candidate;
        }
    }
    return closest;
}

QRect FileListBox::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model_ || index.column() != 0)
        return {};
    // A change to the model only schedules a layout, so it has to be run before rowRect can be
    // trusted with this row.
    layOutNow();
    const QRect r = rowRect(index.row());
    return r.isValid() ? r.translated(-horizontalOffset(), -verticalOffset()) : r;
}

QModelIndex FileListBox::indexAt(const QPoint& point) const {
    layOutNow();
    const QList<QModelIndex> rows =
        rowsMeeting(QRect(point.x() + horizontalOffset(), point.y() + verticalOffset(), 1, 1));
    // The rectangle test turns away a point below the last row, which rowsMeeting may still assign
    // to that row.
    const QModelIndex index = rows.isEmpty() ? QModelIndex() : rows.last();
    return index.isValid() && visualRect(index).contains(point) ? index : QModelIndex();
}

// The offset in pixels. Scrolling by rows, the bar counts rows, so value 5 with rows of 18 pixels
// gives 90; scrolling by pixels, the value is the offset already.
int FileListBox::verticalOffset() const {
    const int value = verticalScrollBar()->value();
    if (!laidOut_ || verticalScrollMode() != ScrollPerItem)
        return value;
    return value > laidOutRows_ + 1 ? 0 : std::min(value, laidOutRows_) * itemSize_.height();
}

void FileListBox::scrollContentsBy(int dx, int dy) {
    if (!laidOut_)
        return;
    // The bar already holds its new value here, and `dy` is old minus new, in rows. Going from 5
    // to 8 passes -3: current is 8, previous 5, and the contents move by -54 pixels with rows of
    // 18.
    if (dy != 0 && verticalScrollMode() == ScrollPerItem) {
        const int current = std::clamp(verticalScrollBar()->value(), 0, laidOutRows_);
        const int previous = std::clamp(current + dy, 0, laidOutRows_);
        dy = (previous - current) * itemSize_.height();
    }
    QAbstractItemView::scrollContentsBy(isRightToLeft() ? -dx : dx, dy);
}

void FileListBox::updateGeometries() {
    const QSize size = contents();
    if (geometry().isEmpty() || model_->rowCount() <= 0) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
    } else {
        // Across by pixels, a row's width a step.
        horizontalScrollBar()->setSingleStep(itemSize_.width());
        horizontalScrollBar()->setPageStep(viewport()->width());
        const bool bothAuto = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                              horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        // The room there would be with no scroll bar shown. The viewport's present size already
        // lacks the bars that are showing, so deciding by it could make a bar come and go in turn.
        const QSize shown = contentsRect().marginsRemoved(viewportMargins()).size();
        const bool verticalWants = size.height() > shown.height();
        // A vertical bar takes width from the rows. With 100 pixels of room, rows 95 wide and a
        // bar of 15, the names fit alone but not beside the bar, so both are wanted.
        const bool horizontalWants = verticalWants
                                         ? size.width() > shown.width() - verticalScrollBar()->width()
                                         : size.width() > shown.width();
        if (bothAuto && !horizontalWants)
            horizontalScrollBar()->setRange(0, 0);
        else
            horizontalScrollBar()->setRange(0, size.width() - viewport()->width());
        // Down a row at a time, or (where the style scrolls by pixels) a row's height.
        if (verticalScrollMode() != ScrollPerItem) {
            verticalScrollBar()->setSingleStep(itemSize_.height());
            verticalScrollBar()->setPageStep(viewport()->height());
            const bool horizontalShows = size.width() > shown.width();
            const bool verticalShows = horizontalShows
                                           ? size.height() > shown.height() - horizontalScrollBar()->height()
                                           : size.height() > shown.height();
            if (bothAuto && !verticalShows)
                verticalScrollBar()->setRange(0, 0);
            else
                verticalScrollBar()->setRange(0, size.height() - viewport()->height());
        } else if (laidOut_) {
            const int h = itemSize_.height();
            const int steps = laidOutRows_;
            const int length = viewport()->height();
            // The range ends where the last full page starts: 200 rows of 18 pixels in a viewport
            // of 100 make a page of 5 and a range of 0 to 195. When everything fits, the page is
            // one more than the rows, the maximum falls below 0 and Qt makes the range 0 to 0.
            const int pageSteps = size.height() <= length ? steps + 1 : (h > 0 ? length / h : 0);
            verticalScrollBar()->setSingleStep(1);
            verticalScrollBar()->setPageStep(pageSteps);
            verticalScrollBar()->setRange(0, steps - pageSteps);
        } else {
            // There are rows but no layout yet; doItemsLayout comes back here through its base
            // call and sets the real range.
            verticalScrollBar()->setRange(0, 0);
        }
    }
    QAbstractItemView::updateGeometries();
    // The scroll bars shown or hidden, and the viewport sized, now.
    QEvent layout(QEvent::LayoutRequest);
    QAbstractScrollArea::event(&layout);
}

void FileListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.model() != model_ || index.column() != 0)
        return;
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    // Both stay false for a row that sticks out only sideways, being wider than the viewport. The
    // vertical position is then left as it is.
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    if (verticalScrollMode() != ScrollPerItem) {
        // `rect` is relative to the viewport, so its edges are distances still to scroll. A row
        // from 130 to 147 in a viewport of 100 needs 147 - 100 + 1 = 48 to sit at the bottom; the
        // smaller of that and its top keeps the top of an overly high row in view.
        int value = verticalScrollBar()->value();
        if (hint == PositionAtTop || above)
            value += rect.top();
        else if (hint == PositionAtBottom || below)
            value += std::min(rect.top(), rect.bottom() - area.height() + 1);
        else if (hint == PositionAtCenter)
            value += rect.top() - (area.height() - rect.height()) / 2;
        verticalScrollBar()->setValue(value);
        return;
    }
    int value = std::clamp(verticalScrollBar()->value(), 0, laidOutRows_);
    if (above)
        hint = PositionAtTop;
    else if (below)
        hint = PositionAtBottom;
    if (hint != EnsureVisible) {
        // The rows that fit in the viewport with this one at the bottom.
        const int h = rect.height();
        const int fit = h > 0 ? area.height() / h : 0;
        // Rows before this one may be fewer than fit. With 5 fitting, row 12 goes to the bottom at
        // value 8 and to the centre at 10; row 2 counts only 3 and gives 0 and 1. At least one row
        // counts, even in a viewport lower than a row.
        const int shown = std::min(index.row() + 1, std::max(1, fit));
        if (hint == PositionAtTop)
            value = index.row();
        else if (hint == PositionAtBottom)
            value = index.row() - shown + 1;
        else if (hint == PositionAtCenter)
            value = index.row() - shown / 2;
    }
    verticalScrollBar()->setValue(value);
}

// Steps of one row and Home need just the row number. Page moves and End go on to the geometry,
// which is why the layout is run between the two switches.
QModelIndex FileListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = model_->rowCount();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return rows > 0 ? model_->index(0) : QModelIndex();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        return current.row() > 0 ? model_->index(current.row() - 1) : current;
    case MoveDown:
    case MoveNext:
        return current.row() + 1 < rows ? model_->index(current.row() + 1) : current;
    case MoveHome:
        return model_->index(0);
    default:
        break;
    }
    layOutNow();
    const QRect initial = rowRect(current.row());
    QRect rect = initial;
    if (rect.isEmpty())
        return model_->index(0);
    const QSize size = contents();
    const int viewportHeight = viewport()->height();
    QList<QModelIndex> meeting;
    switch (action) {
    case MoveLeft:
    case MoveRight:
        // One column: there is nothing beside a row.
        return current;
    case MovePageUp: {
        if (rect.height() >= viewportHeight)
            return moveCursor(MoveUp, modifiers);
        // Starts about a viewport higher and moves down a pixel at a time until the found row and
        // the current one fit in the viewport together. With rows of 20 and a viewport of 100, row
        // 9 (180 to 199) starts at 81, meets rows 4 and 5 at 82, and ends at 5, the closer one.
        rect.moveTop(rect.top() - viewportHeight + 1);
        // Near the top a thin strip at the very start replaces the row's rectangle, so the search
        // begins at row 0 and a page up can reach it.
        if (rect.top() < rect.height()) {
            rect.setTop(0);
            rect.setBottom(1);
        }
        QModelIndex found = current;
        while (meeting.isEmpty() ||
               rowRect(found.row()).top() <= rowRect(current.row()).bottom() - viewport()->rect().height() ||
               rect.top() <= 0) {
            rect.translate(0, 1);
            if (rect.bottom() <= 0)
                return current;
            meeting = rowsMeeting(rect);
            found = closestRow(initial, meeting);
        }
        return found;
    }
    case MovePageDown: {
        if (rect.height() >= viewportHeight)
            return moveCursor(MoveDown, modifiers);
        // The mirror of page up: from row 0, with rows of 20 and a viewport of 100, the rectangle
        // starts at 99, moves up to 98, meets rows 4 and 5 and ends at 4. Near the end the strip
        // sits at the last pixel, so the last row can be reached.
        rect.moveTop(rect.top() + viewportHeight - 1);
        if (rect.bottom() > size.height() - rect.height()) {
            rect.setTop(size.height() - 1);
            rect.setBottom(size.height());
        }
        QModelIndex found = current;
        while (meeting.isEmpty() ||
               rowRect(found.row()).bottom() >= viewport()->rect().height() + rowRect(current.row()).top() ||
               rect.bottom() > size.height()) {
            rect.translate(0, -1);
            if (rect.top() >= size.height())
                return current;
            meeting = rowsMeeting(rect);
            found = closestRow(initial, meeting);
        }
        return found;
    }
    case MoveEnd:
        // The layout has just been run, and an empty list has returned at the test for an empty
        // rectangle, so this row exists.
        return model_->index(laidOutRows_ - 1);
    default:
        return current;
    }
}

void FileListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel())
        return;
    layOutNow();
    QItemSelection selection;
    const QRect area = rect.translated(horizontalOffset(), verticalOffset());
    if (rect.width() == 1 && rect.height() == 1) {
        const QList<QModelIndex> rows = rowsMeeting(area);
        if (!rows.isEmpty() && (model_->flags(rows.last()) & Qt::ItemIsEnabled))
            selection.select(rows.last(), rows.last());
    } else {
        const QList<QModelIndex> rows = rowsMeeting(area);
        if (!rows.isEmpty())
            selection.select(rows.first(), rows.last());
    }
    // An empty selection is passed on too, so that a command which clears the old choice still
    // does so where no row was met.
    selectionModel()->select(selection, command);
}

void FileListBox::paintEvent(QPaintEvent* event) {
    if (!itemDelegate() || !laidOut_)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    // Only rows meeting the area to repaint are drawn, so the cost depends on the viewport and not
    // on the length of the list.
    const QList<QModelIndex> shown =
        rowsMeeting(event->rect().translated(horizontalOffset(), verticalOffset()));
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = (state & QStyle::State_Enabled) != 0;
    const int maxSize = std::max(viewport()->size().width(), contents().width());
    for (const QModelIndex& index : shown) {
        option.rect = visualRect(index);
        option.rect.setWidth(std::min(maxSize, option.rect.width()));
        // One option serves all rows, so each starts again from the common state; otherwise the
        // selected or focus look of one row would carry over to the next.
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            QPalette::ColorGroup group = QPalette::Normal;
            if ((model_->flags(index) & Qt::ItemIsEnabled) == 0) {
                option.state &= ~QStyle::State_Enabled;
                group = QPalette::Disabled;
            }
            option.palette.setCurrentColorGroup(group);
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (this->state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == hover_);
        if (alternatingRowColors()) {
            option.features.setFlag(QStyleOptionViewItem::Alternate, (index.row() & 1) != 0);
            // The row's background is drawn without the selected look, which is then put back for
            // the delegate to draw.
            const QStyle::State kept = option.state;
            option.state &= ~QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            option.state = kept;
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void FileListBox::choiceChanged() {
    // Silent while the list is being refreshed and when the choice was merely cleared, so Click is
    // raised with a name to read.
    if (refreshing_ || fileName().isEmpty())
        return;
    // Set before Click goes out, so that clickedAt finds it at the release. Keyboard moves set it
    // as well, which is why mousePressEvent clears it first.
    changedByPress_ = true;
    emit Click();
}

// Pressing row 3 while row 1 is chosen raises Click through choiceChanged, and `rowAtPress_` 1
// prevents a second one here. If a drag moves the choice from row 3 to 4 and back, the rows agree,
// and only `changedByPress_` tells that Click was raised.
void FileListBox::clickedAt(const QModelIndex& index) {
    // A click on the entry that was already chosen chooses it again; a click
    // that changed the entry has raised Click already.
    if (index.isValid() && index.row() == chosenRow() && index.row() == rowAtPress_ && !changedByPress_)
        emit Click();
    changedByPress_ = false;
}

} // namespace ui
