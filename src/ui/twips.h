// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace ui {

// Layouts are given in twips: 1440 to the inch, 15 to a logical pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

constexpr int twips(int t) {
    // Round half away from zero, so negative positions mirror positive ones.
    return t >= 0 ? (t + kTwipsPerPixel / 2) / kTwipsPerPixel : -((-t + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// A rectangle given as left, top, width and height in twips.
struct Twips {
    int left, top, width, height;
    QRect pixels() const { return QRect(twips(left), twips(top), twips(width), twips(height)); }
};

} // namespace ui
