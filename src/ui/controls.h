// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/twips.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {

class FileListBox;

// The property in which the text box maker keeps the text a box was laid out
// with, so that a box can be named after it even once the user has typed.
inline constexpr char kLayoutText[] = "layoutText";

// The colours the layouts name.
inline const QColor kRed{255, 0, 0};
inline const QColor kLightGrey{192, 192, 192};
inline const QColor kBlack{0, 0, 0};

// A font by family and point size; sizes such as 8.25 are kept as given.
// Every other attribute is set too (regular weight, upright, no lines), so
// that no font of the desktop's, for the application or for a class of
// control, fills in what the layout left unsaid: windows laid out in twips
// fit their captions only in the font they were laid out for.
QFont font(const QString& family, qreal pointSize);

// The font of a window and of every control whose layout names none.
QFont defaultFont();

// Draws each of `families` (fonts the layouts name that the system may lack)
// in the first of `standIns` installed, by QFont::insertSubstitutions. A family
// the system has is drawn in itself. Needs the application object.
void useStandInFonts(const QStringList& families, const QStringList& standIns);

// Starts reading the system's font configuration (fontconfig's) on a thread
// of its own, so that it is read while the application object connects to
// the display, not after; useStandInFonts, the first to need it, waits for
// it. Call before the application object is made. Where the toolkit uses no
// fontconfig, or no thread can be had, it is read when first needed, as ever.
void readFontConfigurationAhead();
// Whether useStandInFonts found the configuration read ahead: read on the
// thread readFontConfigurationAhead started, and waited for.
bool fontConfigurationReadAhead();

// A frame: an etched outline with its caption over the top edge. Controls
// placed in it are positioned relative to its top left corner.
// A container drawn by the program itself. A press on it stays with it, so it
// never reaches the window behind; a double-click of the left button raises DblClick.
class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QWidget* parent) : QWidget(parent) {}

signals:
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class Frame : public Surface {
    Q_OBJECT
public:
    Frame(QWidget* parent, const QString& caption);
    QString caption() const { return caption_; }
    // The caption as the user sees it: none on a frame too thin to draw it,
    // which shows only as a line.
    QString shownCaption() const;
    bool isLine() const { return height() < 4 || width() < 4; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// A label. A press or double-click on it stays with it, so that it never
// reaches the window behind.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& caption);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A picture box: draws its picture unscaled from its top left corner,
// clipped to its own size.
class PictureBox : public Surface {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent) : Surface(parent) {}
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A shape: a rectangle outline drawn over the window's background. Like a
// drawing on the window, it takes no mouse input and no focus.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list box of items the window fills. Choosing an entry, by mouse or
// keyboard, raises Click; when nothing is chosen, the first Up or Down
// chooses the first entry.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);

signals:
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void chosenChanged();
};

// Look of a control; an invalid colour keeps the default.
struct Look {
    QFont font = QFont();
    bool hasFont = false;
    QColor foreground = QColor();
    QColor background = QColor();
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool transparent = false;
};
Look withFont(const QString& family, qreal pointSize);

// The text a one-line box holds for `text`: each line end (CR LF, CR, LF,
// VT, FF, NEL, the Unicode line and paragraph separators) becomes one blank,
// and so does every other control character but Tab, as the box shows them.
QString oneLine(const QString& text);

// Makes `box` hold what oneLine gives for whatever reaches it: typed, pasted,
// dropped or set by the program, so what it shows is what is written.
void keepOnOneLine(QLineEdit* box);

// Control makers: each names the control and places it in twips relative to
// its container. A command button is pressed by Space or Enter when it has the
// focus, as by a click. A screen reader reads a button or label by its current text
// and a frame by its caption; the window names its boxes and lists when it is
// first shown (ui/accessibility.h), unless the window has named them itself.
QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption, Twips at,
                           const Look& look = {});
QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text, Twips at,
                   const Look& look = {});
Label* label(QWidget* parent, const QString& name, const QString& caption, Twips at, const Look& look = {});
Frame* frame(QWidget* parent, const QString& name, const QString& caption, Twips at, const Look& look = {});
PictureBox* pictureBox(QWidget* parent, const QString& name, Twips at, const Look& look = {});
// A file list; its pattern is set by the window (at Load, or in its layout).
FileListBox* fileListBox(QWidget* parent, const QString& name, Twips at, const Look& look = {});
// A pick-only drop-down list: the user chooses one of its items and cannot type.
QComboBox* comboBox(QWidget* parent, const QString& name, Twips at, const Look& look = {});
// A list box of items the window fills.
ListBox* listBox(QWidget* parent, const QString& name, Twips at, const Look& look = {});
Shape* shape(QWidget* parent, const QString& name, Twips at, const Look& look = {});

// Applies colours and font to any widget.
void applyLook(QWidget* widget, const Look& look);

} // namespace ui
