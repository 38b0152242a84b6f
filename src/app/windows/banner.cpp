// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/banner.h"

#include <QImage>

namespace app {

QPixmap bannerPicture() {
    // Made once: the picture never changes while the program runs. Stored
    // rather than drawn, so that showing the main window loads no large bold
    // italic font; the image only wraps the stored pixels, and the pixmap
    // shares them, as they are already in the screen's format.
    static const QPixmap picture =
        QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(banner::kPixels), banner::kWidth,
                                  banner::kHeight, banner::kWidth * 4, QImage::Format_RGB32));
    return picture;
}

} // namespace app
