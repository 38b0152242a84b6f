/*
 * Turns pixel rectangles into twips: 10 pixels become 150.
 */
#include "ui/twips.h"

namespace ui {

Twips toTwips(const QRect& r) {
    return {r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel, r.width() * kTwipsPerPixel,
            r.height() * kTwipsPerPixel};
}

} // namespace ui
