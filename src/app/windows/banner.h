// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

namespace app {

// The main window's banner: a stored 256 x 256 pixel, 256-colour picture of
// "GRX 4.0" in blue on black (src/app/windows/banner.bmp; `grx-render banner FILE`
// draws it again).
QPixmap bannerPicture();

} // namespace app
