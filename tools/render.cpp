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
#include "app/windows/forms.h"
#include "app/windows/programicon.h"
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

int renderIcons(const QDir& out) {
    for (int size : {256, 128, 64, 48, 32, 24, 16}) {
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        out.mkpath(dir);
        const QString path = out.filePath(dir + "/" + kIconName + ".png");
        if (!app::drawProgramIcon(size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The scalable icon is the 64 pixel design.
    out.mkpath("scalable/apps");
    QFile svg(out.filePath("scalable/apps/" + kIconName + ".svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(app::programIconSvg().toUtf8()) < 0) {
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
