// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"

#include "ui/filelistbox.h"
#include "ui/listkeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QValidator>

#ifdef GRX_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace ui {

QFont font(const QString& family, qreal pointSize) {
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    f.setUnderline(false);
    f.setOverline(false);
    f.setStrikeOut(false);
    f.setFixedPitch(false);
    f.setKerning(true);
    f.setStretch(QFont::Unstretched);
    f.setCapitalization(QFont::MixedCase);
    f.setStyleHint(QFont::AnyStyle, QFont::PreferDefault);
    f.setHintingPreference(QFont::PreferDefaultHinting);
    return f;
}

QFont defaultFont() { return font(QStringLiteral("MS Sans Serif"), 8.25); }

namespace {

// Waited for at the end too, should nothing have needed the fonts.
struct Reader {
    std::thread thread;
    // Set by the reader: the configuration was read, on a thread of its own.
    std::atomic<bool> read{false};
    bool joined = false;
    ~Reader() {
        if (thread.joinable())
            thread.join();
    }
};

Reader& fontConfigurationReader() {
    static Reader reader;
    return reader;
}

} // namespace

void readFontConfigurationAhead() {
#ifdef GRX_FONTCONFIG
    // The toolkit draws its fonts through the system's fontconfig, the one
    // linked here; reading its configuration is safe from any thread, and
    // what is read is what the toolkit then uses.
    Reader& reader = fontConfigurationReader();
    if (reader.thread.joinable() || reader.joined)
        return;
    try {
        reader.thread = std::thread([&reader, starter = std::this_thread::get_id()] {
            reader.read = FcInit() == FcTrue && std::this_thread::get_id() != starter;
        });
    } catch (const std::system_error&) {
        // No thread: read when first needed.
    }
#endif
}

bool fontConfigurationReadAhead() {
    const Reader& reader = fontConfigurationReader();
    return reader.joined && reader.read;
}

void useStandInFonts(const QStringList& families, const QStringList& standIns) {
    Reader& reader = fontConfigurationReader();
    if (reader.thread.joinable()) {
        reader.thread.join();
        reader.joined = true;
    }
    for (const QString& family : families)
        QFont::insertSubstitutions(family, standIns);
}

Look withFont(const QString& family, qreal pointSize) {
    Look look;
    look.font = font(family, pointSize);
    look.hasFont = true;
    return look;
}

void applyLook(QWidget* widget, const Look& look) {
    if (look.hasFont)
        widget->setFont(look.font);
    // A control without colours of its own keeps the palette it inherits, so
    // the style can share what it draws for alike controls.
    if (!look.foreground.isValid() && !look.background.isValid())
        return;
    QPalette pal = widget->palette();
    // Only the control's own text: buttons inside a frame keep their colours.
    if (look.foreground.isValid())
        pal.setColor(QPalette::WindowText, look.foreground);
    if (look.background.isValid()) {
        pal.setColor(QPalette::Window, look.background);
        widget->setAutoFillBackground(!look.transparent);
    }
    widget->setPalette(pal);
}

QString oneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i; // CR LF is one line end
        const bool control = (c < 0x20 && c != u'\t') || c == 0x85;
        out.append(control || c == 0x2028 || c == 0x2029 ? QChar(u' ') : text[i]);
    }
    return out;
}

namespace {

// Rewrites the text of a line edit to one line. A line edit runs its validator
// on every change, typed, pasted, dropped or set alike, and takes the
// rewritten text.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        if (std::none_of(input.cbegin(), input.cend(), needsRewrite))
            return Acceptable;
        // The cursor stays after the same character: a CR LF before it is one
        // character less.
        pos = int(oneLine(input.left(pos)).size());
        input = oneLine(input);
        return Acceptable;
    }

private:
    static bool needsRewrite(QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t') || u == 0x85 || u == 0x2028 || u == 0x2029;
    }
};

} // namespace

void keepOnOneLine(QLineEdit* box) { box->setValidator(new OneLineValidator(box)); }

namespace {

template <class W> W* place(W* widget, const QString& name, Twips at, const Look& look) {
    widget->setObjectName(name);
    widget->setGeometry(at.pixels());
    applyLook(widget, look);
    return widget;
}

// A command button whose caption, when it is too wide for one line, breaks
// between words onto further lines, centred, as desktop command buttons do.
// Too wide means wider than the button inside its edge: a style may keep a
// margin inside that for the focus frame (the Windows style keeps three
// pixels a side more than Fusion), and the layouts' narrow buttons fit their
// captions only without it.
// Return and keypad Enter press it when it has the focus, once a key press:
// a held key does not repeat the Click.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QPushButton::keyPressEvent(event);
            return;
        }
        event->accept();
        if (!event->isAutoRepeat())
            click();
    }

    void paintEvent(QPaintEvent* event) override {
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const int advance = fontMetrics().horizontalAdvance(text());
        if (advance <= contents.width()) {
            QPushButton::paintEvent(event);
            return;
        }
        const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        const QRect face = rect().adjusted(edge, edge, -edge, -edge);
        option.text.clear();
        QPainter painter(this);
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(face,
                         Qt::AlignCenter | (advance <= face.width() ? Qt::TextSingleLine : Qt::TextWordWrap),
                         text());
    }
};

} // namespace

QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption, Twips at,
                           const Look& look) {
    auto* b = new CommandButton(caption, parent);
    b->setAutoDefault(false);
    return place(b, name, at, look);
}

QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text, Twips at, const Look& look) {
    auto* t = new QLineEdit(parent);
    keepOnOneLine(t);
    t->setText(text);
    t->setCursorPosition(0); // a text longer than the box shows its start
    t->setProperty(kLayoutText, text);
    return place(t, name, at, look);
}

Label* label(QWidget* parent, const QString& name, const QString& caption, Twips at, const Look& look) {
    auto* l = new Label(parent, caption);
    l->setAlignment(look.alignment);
    return place(l, name, at, look);
}

Frame* frame(QWidget* parent, const QString& name, const QString& caption, Twips at, const Look& look) {
    auto* f = place(new Frame(parent, caption), name, at, look);
    f->setAccessibleName(f->shownCaption());
    return f;
}

PictureBox* pictureBox(QWidget* parent, const QString& name, Twips at, const Look& look) {
    return place(new PictureBox(parent), name, at, look);
}

FileListBox* fileListBox(QWidget* parent, const QString& name, Twips at, const Look& look) {
    return place(new FileListBox(parent, name), name, at, look);
}

QComboBox* comboBox(QWidget* parent, const QString& name, Twips at, const Look& look) {
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    return place(c, name, at, look);
}

ListBox* listBox(QWidget* parent, const QString& name, Twips at, const Look& look) {
    return place(new ListBox(parent), name, at, look);
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::chosenChanged);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    if (!chooseFirstByArrow(this, event))
        QListWidget::keyPressEvent(event);
}

void ListBox::chosenChanged() {
    if (!selectedItems().isEmpty())
        emit Click();
}

Shape* shape(QWidget* parent, const QString& name, Twips at, const Look& look) {
    return place(new Shape(parent), name, at, look);
}

Shape::Shape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Surface::mousePressEvent(QMouseEvent* event) { event->accept(); }

void Surface::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    // DblClick is the left button's double-click; the others do nothing.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

Frame::Frame(QWidget* parent, const QString& caption) : Surface(parent), caption_(caption) {}

QString Frame::shownCaption() const { return isLine() ? QString() : caption_; }

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (autoFillBackground())
        p.fillRect(rect(), palette().window());
    const QFontMetrics fm(font());
    // A frame too thin for its outline and caption shows as a thin line.
    if (isLine()) {
        p.fillRect(rect(), palette().color(QPalette::Dark));
        return;
    }
    const int top = caption_.isEmpty() ? 0 : fm.height() / 2;
    // An etched outline: a dark line with a light one beside it.
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (!caption_.isEmpty()) {
        const int x = 6;
        const QRect textRect(x, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
        p.fillRect(textRect, palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(textRect, Qt::AlignCenter, caption_);
    }
}

Label::Label(QWidget* parent, const QString& caption) : QLabel(caption, parent) {}

void Label::mousePressEvent(QMouseEvent* event) { event->accept(); }

void Label::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (autoFillBackground())
        p.fillRect(rect(), palette().window());
    p.setClipRect(rect());
    p.drawPixmap(0, 0, picture_);
}

} // namespace ui
