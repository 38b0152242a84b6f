// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

class QIcon;

namespace app {

// The program's icon: the banner's "GRX 4.0" in blue block letters on a black
// tile with rounded corners, the corners transparent. The desktop's pictures
// (data/icons) are drawn from it, and so is every window's icon.

// The icon drawn at `size` pixels square.
QImage drawProgramIcon(int size);
// The scalable icon, as SVG: the 64 pixel design.
QString programIconSvg();
// The icon for the windows, offered from 16 to 64 pixels and drawn at any
// size asked for. Each size is drawn when it is first asked for, so setting
// the icon costs nothing.
QIcon programIcon();

} // namespace app
