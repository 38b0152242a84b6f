// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

namespace app {

// The main window's banner: a stored 256 x 256 pixel, 256-colour picture of
// "GRX 4.0" in blue on black (src/app/windows/banner.bmp; `grx-render banner FILE`
// draws it again).
QPixmap bannerPicture();

namespace banner {
// The banner's pixels, made from banner.bmp when the program is built (by
// tools/bannerpixels.cpp): rows top to bottom, each pixel 0xffRRGGBB, the
// format (QImage::Format_RGB32) of a 24- or 32-bit screen, so showing the
// picture converts nothing.
extern const int kWidth;
extern const int kHeight;
extern const quint32 kPixels[];
} // namespace banner

} // namespace app
