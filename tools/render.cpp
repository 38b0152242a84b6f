// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures from its real windows: the desktop icon in
// the hicolor sizes, and a screenshot of every window in a sample e-fed.
//
//   grx-render icons DIR        DIR/<n>x<n>/apps/io.github.grx.GRX.png
//   grx-render screenshots DIR  DIR/Form1.png ... for every window there is
//
// Run offscreen with fixed fonts (scripts/screenshots.sh does), so the
// pictures come out the same on every run.

#include "app/banner.h"
#include "app/commandline.h"
#include "app/forms.h"
#include "ui/window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

const QString kIconName = QStringLiteral("io.github.grx.GRX");

int renderIcons(const QDir& out) {
    // The banner's name, cut square from the middle, stays readable when small.
    const QImage full = app::bannerPicture().toImage();
    const QImage banner =
        full.copy(QRect(36, 18, 184, 184)).scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (int size : {256, 128, 64, 48, 32, 24, 16}) {
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        out.mkpath(dir);
        const QImage icon = size == banner.width()
                                ? banner
                                : banner.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString path = out.filePath(dir + "/" + kIconName + ".png");
        if (!icon.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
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
    if (args.size() != 3 || (args[1] != "icons" && args[1] != "screenshots")) {
        std::fprintf(stderr, "usage: grx-render icons|screenshots DIR\n");
        return 2;
    }
    // Absolute: the screenshots are taken from inside the sample e-fed folder.
    QDir out(QFileInfo(args[2]).absoluteFilePath());
    out.mkpath(".");
    return args[1] == "icons" ? renderIcons(out) : renderScreenshots(out);
}
