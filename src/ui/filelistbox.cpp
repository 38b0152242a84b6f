// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filelistbox.h"

#include "ui/accessibility.h"
#include "ui/folderlisting.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace ui {

// The names of a list, one row each, with nothing but their text.
class FileNameModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QStringList& names() const { return names_; }
    void setNames(const QStringList& names) {
        beginResetModel();
        names_ = names;
        endResetModel();
    }
    // Takes `names` without telling the views: for a list equal to the shown one.
    void adopt(const QStringList& names) { names_ = names; }
    // Puts a name in its place in the order, or takes it out, telling the views
    // of the one row.
    void take(const NameChange& change) {
        const auto at = std::lower_bound(names_.cbegin(), names_.cend(), change.name, listsBefore);
        const int row = int(at - names_.cbegin());
        if ((at != names_.cend() && *at == change.name) == change.added)
            return;
        if (change.added) {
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
        return row >= 0 && row < names_.size() && column == 0 && !parent.isValid() ? createIndex(row, 0)
                                                                                   : QModelIndex();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(names_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= names_.size())
            return {};
        return names_.at(index.row());
    }

private:
    QStringList names_;
};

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
    generation_ = 0;
    refresh();
}

void FileListBox::refresh() {
    const ListChanges changes = listChanges(pattern_, generation_);
    generation_ = changes.generation;
    if (changes.whole)
        showNames(changes.names);
    else if (!changes.changes.isEmpty())
        takeChanges(changes.changes);
}

void FileListBox::showNames(const QStringList& names) {
    if (names.constData() == model_->names().constData() && names.size() == model_->names().size())
        return;
    if (names == model_->names()) {
        model_->adopt(names);
        return;
    }
    const QString kept = fileName();
    const int scrolled = verticalScrollBar()->value();
    refreshing_ = true;
    model_->setNames(names);
    if (!kept.isEmpty()) {
        const auto at = std::lower_bound(names.cbegin(), names.cend(), kept, listsBefore);
        if (at != names.cend() && *at == kept)
            setCurrentIndex(model_->index(int(at - names.cbegin())));
    }
    verticalScrollBar()->setValue(scrolled);
    refreshing_ = false;
}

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
    if (kept.isEmpty() || keptGoes)
        selectionModel()->clear();
    else if (currentIndex().row() != chosenRow())
        setCurrentIndex(model_->index(chosenRow()));
    for (const NameChange& change : changes)
        model_->take(change);
    verticalScrollBar()->setValue(scrolled);
    refreshing_ = false;
}

int FileListBox::chosenRow() const {
    // The chosen entry is the selected one: the list may also have a current
    // entry the user never chose (the first one, when it takes the focus).
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

QString FileListBox::fileName() const {
    const int row = chosenRow();
    return row < 0 ? QString() : model_->names().value(row);
}

QStringList FileListBox::names() const { return model_->names(); }

void FileListBox::mousePressEvent(QMouseEvent* event) {
    rowAtPress_ = chosenRow();
    changedByPress_ = false;
    QListView::mousePressEvent(event);
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    if (!chooseFirstByArrow(this, event))
        QListView::keyPressEvent(event);
}

void FileListBox::choiceChanged() {
    if (refreshing_ || fileName().isEmpty())
        return;
    changedByPress_ = true;
    emit Click();
}

void FileListBox::clickedAt(const QModelIndex& index) {
    // A click on the entry that was already chosen chooses it again; a click
    // that changed the entry has raised Click already.
    if (index.isValid() && index.row() == chosenRow() && index.row() == rowAtPress_ && !changedByPress_)
        emit Click();
    changedByPress_ = false;
}

} // namespace ui
