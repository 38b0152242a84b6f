// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/programicon.h"

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>

namespace app {

namespace {

// The letters are drawn on a grid of whole pixels at every size, so they
// stay sharp; at 16 and 24 pixels only "GRX" is drawn, in letters made for
// that size.
using Glyph = QList<QByteArray>; // rows, '#' for a filled cell

const QHash<char, Glyph>& glyphs5x7() {
    static const QHash<char, Glyph> g{
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    };
    return g;
}

const QHash<char, Glyph>& glyphs3x5() {
    static const QHash<char, Glyph> g{
        {'G', {"###", "#..", "#.#", "#.#", "###"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
        {'.', {".", ".", ".", ".", "#"}},           {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    };
    return g;
}

// A line of text in cells of `cell` units, one empty column between letters.
struct TextLine {
    QString text;
    const QHash<char, Glyph>* font;
    int cell;
    int width() const {
        int w = 0;
        for (QChar c : text)
            w += font->value(c.toLatin1()).first().size() * cell + cell;
        return w - cell;
    }
    int height() const { return font->value(text.at(0).toLatin1()).size() * cell; }
    // The filled cells, placed with the top left corner at (x, y).
    QList<QRect> cells(int x, int y) const {
        QList<QRect> out;
        for (QChar c : text) {
            const Glyph& glyph = font->value(c.toLatin1());
            for (int row = 0; row < glyph.size(); ++row)
                for (int col = 0; col < glyph[row].size(); ++col)
                    if (glyph[row][col] == '#')
                        out.append(QRect(x + col * cell, y + row * cell, cell, cell));
            x += glyph.first().size() * cell + cell;
        }
        return out;
    }
};

struct IconDesign {
    int size;           // of the square, in pixels (or units of the scalable icon)
    int inset, radius;  // of the tile
    int border;         // width of the tile's blue edge
    QList<QRect> cells; // the letters
};

IconDesign iconDesign(int size) {
    IconDesign d{size, std::max(1, size / 32), size * 5 / 32, std::max(1, size / 32), {}};
    QList<TextLine> lines;
    if (size <= 16)
        lines = {{"GRX", &glyphs3x5(), 1}};
    else if (size <= 24)
        lines = {{"GRX", &glyphs5x7(), 1}};
    else {
        const int cell = std::max(1, size * 3 / 64);
        lines = {{"GRX", &glyphs5x7(), cell}, {"4.0", &glyphs3x5(), cell}};
    }
    const int gap = lines.size() > 1 ? std::max(3, (lines[0].cell * 5 + 1) / 3) : 0;
    int height = gap;
    for (const TextLine& line : lines)
        height += line.height();
    int y = (size - height + 1) / 2;
    for (const TextLine& line : lines) {
        d.cells += line.cells((size - line.width() + 1) / 2, y);
        y += line.height() + gap;
    }
    return d;
}

const QColor kTile(0, 0, 0);
const QColor kEdge(0, 40, 160);
const QColor kLetters(40, 110, 255);

QImage drawIcon(const IconDesign& d) {
    QImage image(d.size, d.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(d.inset, d.inset, d.size - 2 * d.inset, d.size - 2 * d.inset);
    p.setPen(Qt::NoPen);
    p.setBrush(kEdge);
    p.drawRoundedRect(tile, d.radius, d.radius);
    p.setBrush(kTile);
    const qreal r = std::max(0, d.radius - d.border);
    p.drawRoundedRect(tile.adjusted(d.border, d.border, -d.border, -d.border), r, r);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& cell : d.cells)
        p.fillRect(cell, kLetters);
    p.end();
    return image;
}

QString svgIcon(const IconDesign& d) {
    const int t = d.size - 2 * d.inset;
    QString path;
    for (const QRect& c : d.cells)
        path += QStringLiteral("M%1 %2h%3v%3h-%3z").arg(c.x()).arg(c.y()).arg(c.width());
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
               "  <rect x=\"%2\" y=\"%2\" width=\"%3\" height=\"%3\" rx=\"%4\" fill=\"%5\"/>\n"
               "  <rect x=\"%6\" y=\"%6\" width=\"%7\" height=\"%7\" rx=\"%8\" fill=\"%9\"/>\n")
               .arg(d.size)
               .arg(d.inset)
               .arg(t)
               .arg(d.radius)
               .arg(kEdge.name())
               .arg(d.inset + d.border)
               .arg(t - 2 * d.border)
               .arg(std::max(0, d.radius - d.border))
               .arg(kTile.name()) +
           QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n</svg>\n").arg(kLetters.name(), path);
}

// Draws the icon at the size asked for, once per size. It offers the sizes a
// task bar or window switcher shows, which the window system is handed with
// every window; larger ones are drawn when asked for, and the desktop takes
// those from the installed icon theme.
class ProgramIconEngine : public QIconEngine {
public:
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("grx-program-icon"); }

    QList<QSize> availableSizes(QIcon::Mode = QIcon::Normal, QIcon::State = QIcon::Off) override {
        QList<QSize> sizes;
        for (int size : kSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int side = actualSize(size, mode, state).width();
        if (side <= 0)
            return QPixmap();
        // The offered sizes are kept; any other is drawn each time it is asked for.
        if (std::find(std::begin(kSizes), std::end(kSizes), side) == std::end(kSizes))
            return QPixmap::fromImage(drawProgramIcon(side));
        auto found = drawn_.constFind(side);
        if (found == drawn_.constEnd())
            found = drawn_.insert(side, QPixmap::fromImage(drawProgramIcon(side)));
        return *found;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    static constexpr int kSizes[] = {16, 24, 32, 48, 64};
    QHash<int, QPixmap> drawn_;
};

} // namespace

QImage drawProgramIcon(int size) { return drawIcon(iconDesign(size)); }

QString programIconSvg() { return svgIcon(iconDesign(64)); }

QIcon programIcon() { return QIcon(new ProgramIconEngine); }

} // namespace app
