#pragma once
// A rectangle with round corners as a cairo path, for the drawings of the engine and its
// hosts (the focus ring, a host's panels). Adds a closed sub-path; draws nothing.

#include <cairo.h>

namespace stage {

class RoundedRect {
public:
    // The radius is cut to half the shorter side.
    static void addPath(cairo_t* cr, double x, double y, double w, double h, double radius);
};

}  // namespace stage
