#pragma once

#include <QListWidget>

namespace ui {

// A list of the working directory's files that match one pattern, sorted by
// name. Directories are not shown; a name that begins with a dot is an
// ordinary name. Patterns ignore case, so files from systems that upper-case
// extensions show too.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    FileListBox(QWidget* parent, const QString& name);

    // Sets the pattern (such as "*.wre") and lists the directory.
    void setPattern(const QString& pattern);
    QString pattern() const { return pattern_; }

    // Lists the directory again. Keeps the highlighted name when it is still
    // there, and never raises Click.
    void refresh();

    // The name of the chosen entry; empty when none is chosen.
    QString fileName() const;
    QStringList names() const;

signals:
    // The user chose an entry, by mouse or keyboard.
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void selectionChanged();
    void itemClickedAt(QListWidgetItem* item);

    QString pattern_;
    bool refreshing_ = false;
    int rowAtPress_ = -1;
    bool changedByPress_ = false;
};

// The names of the working directory's files that match `pattern`, sorted.
QStringList listFiles(const QString& pattern);

} // namespace ui
