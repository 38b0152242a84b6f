#include "ui/filelistbox.h"

#include <QCollator>
#include <QDir>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

QStringList listFiles(const QString& pattern) {
    const QDir dir = QDir::current();
    QStringList names =
        dir.entryList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // By name, ignoring case as the desktop's file lists do; ties by exact name.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

FileListBox::FileListBox(QWidget* parent, const QString& name) : QListWidget(parent) {
    setObjectName(name);
    setAccessibleName(name);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileListBox::selectionChanged);
    connect(this, &QListWidget::itemClicked, this, &FileListBox::itemClickedAt);
}

void FileListBox::setPattern(const QString& pattern) {
    pattern_ = pattern;
    refresh();
}

void FileListBox::refresh() {
    const QStringList names = listFiles(pattern_);
    if (names == this->names())
        return;
    const QString kept = fileName();
    refreshing_ = true;
    clear();
    addItems(names);
    if (const int row = kept.isEmpty() ? -1 : names.indexOf(kept); row >= 0)
        setCurrentRow(row);
    refreshing_ = false;
}

QString FileListBox::fileName() const {
    // The chosen entry is the selected one: the list may also have a current
    // entry the user never chose (the first one, when it takes the focus).
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

QStringList FileListBox::names() const {
    QStringList list;
    list.reserve(count());
    for (int i = 0; i < count(); ++i)
        list.append(item(i)->text());
    return list;
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
    const QList<QListWidgetItem*> chosen = selectedItems();
    rowAtPress_ = chosen.isEmpty() ? -1 : row(chosen.first());
    changedByPress_ = false;
    QListWidget::mousePressEvent(event);
}

void FileListBox::selectionChanged() {
    if (refreshing_ || fileName().isEmpty())
        return;
    changedByPress_ = true;
    emit Click();
}

void FileListBox::itemClickedAt(QListWidgetItem* item) {
    // A click on the entry that was already chosen chooses it again; a click
    // that changed the entry has raised Click already.
    if (item && item->isSelected() && row(item) == rowAtPress_ && !changedByPress_)
        emit Click();
    changedByPress_ = false;
}

} // namespace ui
