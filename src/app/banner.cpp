// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/banner.h"

#include "ui/controls.h"

#include <QImage>
#include <QPainter>

namespace app {

QPixmap bannerPicture() {
    // Drawn once: the picture never changes while the program runs.
    static const QPixmap picture = [] {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = ui::font("Arial", 30);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.setPen(QColor(0, 64, 255));
        // The picture box shows only rows 64 to 160 of the banner, so the
        // name sits in that band.
        p.drawText(QRect(0, 70, 256, 80), Qt::AlignCenter, QStringLiteral("GRX 4.0"));
        p.end();
        return QPixmap::fromImage(image);
    }();
    return picture;
}

} // namespace app
