// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/folderlisting.h"

#include <QListView>
#include <QPersistentModelIndex>

namespace ui {

class FileNameModel;

// A list of the working directory's regular files that match one pattern,
// sorted by name ignoring case, ties by exact name. Directories, devices,
// FIFOs, sockets and broken links are not shown; a link to a regular file is.
// A name that begins with a dot is an ordinary name. Patterns ignore case, so
// files from systems that upper-case extensions show too. Every list of the
// program shares one reading of the folder (see folderlisting.h), and the rows
// are plain names of one height, so a folder of many thousand files shows at once.
class FileListBox : public QListView {
    Q_OBJECT
public:
    FileListBox(QWidget* parent, const QString& name);

    // Sets the pattern (such as "*.wre") and lists the directory.
    void setPattern(const QString& pattern);
    QString pattern() const { return pattern_; }

    // Lists the directory again. Keeps the highlighted name when it is still
    // there, and never raises Click. Costs next to nothing when the folder is unchanged.
    void refresh();

    // The name of the chosen entry; empty when none is chosen.
    QString fileName() const;
    QStringList names() const;

    // The rows are laid out as one height and width, that of the last row,
    // as a list of uniform rows lays them out, but by arithmetic: a change of
    // the names, a scroll or a paint costs what shows, not what the list holds.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;

signals:
    // The user chose an entry, by mouse or keyboard, or clicked the chosen one again.
    // With nothing chosen, the first Up or Down chooses the first entry.
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void showNames(const NameList& names);
    void takeChanges(const QList<NameChange>& changes);
    void choiceChanged();
    // The layout: rows of itemSize_ from the top, laid out for laidOutRows_ rows.
    QSize contents() const;
    int rowWidth() const;
    QRect rowRect(int row) const; // in the coordinates of the contents
    QList<QModelIndex> rowsMeeting(const QRect& area) const;
    QModelIndex closestRow(const QRect& target, const QList<QModelIndex>& candidates) const;
    void layOutNow() const;
    void clickedAt(const QModelIndex& index);
    int chosenRow() const;

    FileNameModel* model_;
    QString pattern_;
    quint64 generation_ = 0; // of the folder, as the list shows it
    bool refreshing_ = false;
    int rowAtPress_ = -1;
    QSize itemSize_;
    int laidOutRows_ = 0;
    bool laidOut_ = false;
    QPersistentModelIndex hover_;
    bool changedByPress_ = false;
};

} // namespace ui
