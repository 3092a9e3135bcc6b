/*
 * Builds the outline from four quarter arcs; cairo_arc itself adds the straight sides between
 * them.
 */
#include "engine/render/RoundedRect.h"

#include <algorithm>
#include <cmath>

namespace stage {

void RoundedRect::addPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, cairo would join the first arc to the caller's current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace stage
