// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/folderlisting.h"

#include <QListView>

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

signals:
    // The user chose an entry, by mouse or keyboard, or clicked the chosen one again.
    // With nothing chosen, the first Up or Down chooses the first entry.
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showNames(const QStringList& names);
    void takeChanges(const QList<NameChange>& changes);
    void choiceChanged();
    void clickedAt(const QModelIndex& index);
    int chosenRow() const;

    FileNameModel* model_;
    QString pattern_;
    quint64 generation_ = 0; // of the folder, as the list shows it
    bool refreshing_ = false;
    int rowAtPress_ = -1;
    bool changedByPress_ = false;
};

} // namespace ui
