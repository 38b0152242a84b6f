// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

namespace app {

// The main window's banner: 256 x 256 pixels, "GRX 4.0" in blue on black.
QPixmap bannerPicture();

} // namespace app
