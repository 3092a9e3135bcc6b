#include "engine/render/FocusRing.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

void FocusRing::draw(cairo_t* cr, const AffineTransform& device, const Rect& world) {
    const Rect outer(world.origin.x - kOutset, world.origin.y - kOutset, world.size.width + 2 * kOutset,
                     world.size.height + 2 * kOutset);
    const Rect box = device.apply(outer);
    const double scale = std::max(0.25, double(std::fabs(device.a)));
    cairo_save(cr);
    cairo_identity_matrix(cr);
    roundedRect(cr, box.origin.x, box.origin.y, box.size.width, box.size.height, kRadius * scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.1, 0.6);
    cairo_set_line_width(cr, (kWidth + 3) * scale);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1.0, 0.78, 0.12);
    cairo_set_line_width(cr, kWidth * scale);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace stage
