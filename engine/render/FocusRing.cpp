/*
 * Maps the outset box to canvas pixels, then strokes one rounded path twice, wide and dark first,
 * narrower and bright over it.
 */
#include "engine/render/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RoundedRect.h"

namespace stage {

void FocusRing::draw(cairo_t* cr, const AffineTransform& device, const Rect& world) {
    const Rect outer(world.origin.x - kOutset, world.origin.y - kOutset, world.size.width + 2 * kOutset,
                     world.size.height + 2 * kOutset);
    const Rect box = device.apply(outer);
    // The floor keeps the pens from vanishing on a tiny canvas: the bright one is at least 1.25
    // pixels wide.
    const double scale = std::max(0.25, double(std::fabs(device.a)));
    cairo_save(cr);
    cairo_identity_matrix(cr);
    RoundedRect::addPath(cr, box.origin.x, box.origin.y, box.size.width, box.size.height, kRadius * scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.1, 0.6);
    // At scale 1 this pen is 8 wide: 1.5 shows on each side of the bright 5, and its inner half,
    // 4, just reaches the target's box.
    cairo_set_line_width(cr, (kWidth + 3) * scale);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1.0, 0.78, 0.12);
    cairo_set_line_width(cr, kWidth * scale);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace stage
