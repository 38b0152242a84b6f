// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listkeys.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>

namespace ui {

bool chooseFirstByArrow(QListView* list, QKeyEvent* event) {
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::KeypadModifier;
    QItemSelectionModel* chosen = list->selectionModel();
    if (!arrow || others != Qt::NoModifier || !chosen || chosen->hasSelection() || !list->model() ||
        list->model()->rowCount(list->rootIndex()) == 0)
        return false;
    const QModelIndex first = list->model()->index(0, list->modelColumn(), list->rootIndex());
    // A screen reader hears of a change of the current entry, not of a bare
    // choice: the first entry is often current already (a list makes it so as
    // it takes the focus), so it stops being current first, and the entry is
    // announced as every later arrow announces one.
    if (chosen->currentIndex() == first)
        chosen->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    chosen->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(first);
    event->accept();
    return true;
}

} // namespace ui
