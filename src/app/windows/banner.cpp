// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/banner.h"

#include <QByteArray>
#include <QImage>
#include <QResource>

#include <algorithm>

namespace app {

namespace {

quint32 le(const QByteArray& bytes, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// An uncompressed 8-bit Windows bitmap: a 14-byte file header, a 40-byte (or
// longer) information header, the palette and the rows, bottom row first,
// each padded to four bytes. Read here rather than through the image format
// readers, which look for format plugins first and cost more than the picture.
QImage readBitmap(const QByteArray& bytes) {
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return {};
    const quint32 pixelsAt = le(bytes, 10, 4);
    const quint32 headerSize = le(bytes, 14, 4);
    const auto width = qint32(le(bytes, 18, 4));
    const auto height = qint32(le(bytes, 22, 4));
    const quint32 bitsPerPixel = le(bytes, 28, 2);
    const quint32 compression = le(bytes, 30, 4);
    quint32 colours = le(bytes, 46, 4);
    if (colours == 0)
        colours = 256;
    if (headerSize < 40 || bitsPerPixel != 8 || compression != 0 || colours > 256 || width <= 0 ||
        width > 4096 || height == 0 || height > 4096 || height < -4096)
        return {};
    const qsizetype rows = height < 0 ? -height : height;
    const qsizetype stride = (width + 3) / 4 * 4;
    const qsizetype paletteAt = 14 + qsizetype(headerSize);
    if (paletteAt + 4 * qsizetype(colours) > pixelsAt || qsizetype(pixelsAt) + stride * rows > bytes.size())
        return {};
    QRgb palette[256];
    std::fill(std::begin(palette), std::end(palette), qRgb(0, 0, 0));
    for (quint32 i = 0; i < colours; ++i) {
        const qsizetype at = paletteAt + 4 * i;
        palette[i] = qRgb(quint8(bytes[at + 2]), quint8(bytes[at + 1]), quint8(bytes[at]));
    }
    QImage image(width, int(rows), QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.constData()) + pixelsAt;
    for (qsizetype y = 0; y < rows; ++y) {
        const uchar* from = pixels + stride * (height < 0 ? y : rows - 1 - y);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint32 x = 0; x < width; ++x)
            to[x] = palette[from[x]];
    }
    return image;
}

} // namespace

QPixmap bannerPicture() {
    // Read once: the picture never changes while the program runs. Stored
    // rather than drawn, so that showing the main window loads no large bold
    // italic font.
    static const QPixmap picture = [] {
        const QResource stored(QStringLiteral(":/app/banner.bmp"));
        return QPixmap::fromImage(readBitmap(stored.uncompressedData()));
    }();
    return picture;
}

} // namespace app
