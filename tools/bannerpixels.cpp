// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the main window's stored banner (an uncompressed 8-bit Windows
// bitmap) into C++ source holding its pixels as the screen shows them, so
// the program shows the picture without converting it. Run by the build.
//
//   grx-banner-pixels BITMAP SOURCE

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

quint32 le(const QByteArray& bytes, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<quint32> pixels; // rows top to bottom, 0xffRRGGBB
};

// A 14-byte file header, a 40-byte (or longer) information header, the
// palette and the rows, bottom row first (top first for a negative height),
// each padded to four bytes. False when the bytes are no such bitmap.
bool readBitmap(const QByteArray& bytes, Picture& picture) {
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return false;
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
        return false;
    const qsizetype rows = height < 0 ? -height : height;
    const qsizetype stride = (width + 3) / 4 * 4;
    const qsizetype paletteAt = 14 + qsizetype(headerSize);
    if (paletteAt + 4 * qsizetype(colours) > pixelsAt || qsizetype(pixelsAt) + stride * rows > bytes.size())
        return false;
    quint32 palette[256];
    std::fill(std::begin(palette), std::end(palette), 0xff000000u);
    for (quint32 i = 0; i < colours; ++i) {
        const qsizetype at = paletteAt + 4 * i;
        palette[i] = 0xff000000u | quint32(quint8(bytes[at + 2])) << 16 |
                     quint32(quint8(bytes[at + 1])) << 8 | quint8(bytes[at]);
    }
    picture.width = width;
    picture.height = int(rows);
    picture.pixels.resize(size_t(width) * size_t(rows));
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.constData()) + pixelsAt;
    for (qsizetype y = 0; y < rows; ++y) {
        const uchar* from = pixels + stride * (height < 0 ? y : rows - 1 - y);
        for (qint32 x = 0; x < width; ++x)
            picture.pixels[size_t(y) * size_t(width) + size_t(x)] = palette[from[x]];
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: grx-banner-pixels BITMAP SOURCE\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    Picture picture;
    if (!readBitmap(in.readAll(), picture)) {
        std::fprintf(stderr, "%s is no uncompressed 8-bit bitmap\n", argv[1]);
        return 1;
    }
    QByteArray source = "// Made from the banner bitmap by grx-banner-pixels when the program is built.\n"
                        "#include \"app/windows/banner.h\"\n\n"
                        "namespace app::banner {\n\n";
    source += "extern const int kWidth = " + QByteArray::number(picture.width) + ";\n";
    source += "extern const int kHeight = " + QByteArray::number(picture.height) + ";\n";
    source += "alignas(16) extern const quint32 kPixels[] = {";
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        source += i % 8 ? " " : "\n    ";
        source += "0x" + QByteArray::number(picture.pixels[i], 16) + "u,";
    }
    source += "\n};\n\n} // namespace app::banner\n";
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(source) != source.size() ||
        !out.flush()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
