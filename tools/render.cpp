// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures: the desktop icon in the hicolor sizes and as
// a scalable picture, a screenshot of every real window in a sample e-fed, and
// the main window's stored banner picture.
//
//   grx-render icons DIR        DIR/<n>x<n>/apps/io.github.grx.GRX.png and
//                               DIR/scalable/apps/io.github.grx.GRX.svg
//   grx-render screenshots DIR  DIR/Form1.png ... for every window there is
//   grx-render banner FILE      FILE: the banner, 256 x 256 in 256 colours
//
// Run offscreen with fixed fonts (scripts/screenshots.sh does), so the
// pictures come out the same on every run.

#include "app/commandline.h"
#include "app/forms.h"
#include "ui/controls.h"
#include "ui/window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QString kIconName = QStringLiteral("io.github.grx.GRX");

// "GRX 4.0" in blue on black. The picture box shows only rows 64 to 160 of
// the banner, so the name sits in that band.
int renderBanner(const QString& path) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = ui::font("Arial", 30);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(0, 64, 255));
    p.drawText(QRect(0, 70, 256, 80), Qt::AlignCenter, QStringLiteral("GRX 4.0"));
    p.end();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    if (colours.size() > 256) {
        std::fprintf(stderr, "the banner has %lld colours, more than 256\n", qlonglong(colours.size()));
        return 1;
    }
    // Up to 256 colours convert to a palette exactly; stored as an 8-bit bitmap.
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (!indexed.save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// The desktop icon: the banner's "GRX 4.0" in blue block letters on a black
// tile with rounded corners, the corners transparent. The letters are drawn
// on a grid of whole pixels at every size, so they stay sharp; at 16 and 24
// pixels only "GRX" is drawn, in letters made for that size.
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

int renderIcons(const QDir& out) {
    for (int size : {256, 128, 64, 48, 32, 24, 16}) {
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        out.mkpath(dir);
        const QString path = out.filePath(dir + "/" + kIconName + ".png");
        if (!drawIcon(iconDesign(size)).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The scalable icon is the 64 pixel design.
    out.mkpath("scalable/apps");
    QFile svg(out.filePath("scalable/apps/" + kIconName + ".svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(svgIcon(iconDesign(64)).toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}

// Holds still what changes from run to run: the clock and the launch count.
void holdStill(ui::Window* w) {
    if (w->formName() != QLatin1String("Form1"))
        return;
    if (auto* timer = w->findChild<QTimer*>("Timer1"))
        timer->stop();
    if (auto* time = w->findChild<QLabel*>("Label3"))
        time->setText("8:15:00 PM");
    if (auto* date = w->findChild<QLabel*>("Label4"))
        date->setText("12/22/2026");
}

int renderScreenshots(const QDir& out) {
    QTemporaryDir efed;
    QString error;
    if (!efed.isValid() || !app::seedSampleEfed(efed.path(), &error) || !QDir::setCurrent(efed.path())) {
        std::fprintf(stderr, "cannot make the sample e-fed: %s\n", qPrintable(error));
        return 1;
    }
    QFile counter("data.dat");
    if (counter.open(QIODevice::WriteOnly))
        counter.write("12\r\n");
    counter.close();

    auto& registry = ui::WindowRegistry::instance();
    int status = 0;
    for (int n = 1; n <= 19; ++n) {
        const QString name = QStringLiteral("Form%1").arg(n);
        if (!registry.isRegistered(name))
            continue;
        ui::Window* w = registry.open(name);
        if (!w)
            continue;
        holdStill(w);
        QApplication::processEvents();
        const QString path = out.filePath(name + ".png");
        if (!w->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            status = 1;
        }
        if (name != QLatin1String("Form1"))
            w->unload();
        QApplication::processEvents();
    }
    registry.closeAll();
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::setUpApplication();
    app::registerForms();
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == "banner")
        return renderBanner(args[2]);
    if (args.size() != 3 || (args[1] != "icons" && args[1] != "screenshots")) {
        std::fprintf(stderr, "usage: grx-render icons|screenshots DIR, or grx-render banner FILE\n");
        return 2;
    }
    // Absolute: the screenshots are taken from inside the sample e-fed folder.
    QDir out(QFileInfo(args[2]).absoluteFilePath());
    out.mkpath(".");
    return args[1] == "icons" ? renderIcons(out) : renderScreenshots(out);
}
