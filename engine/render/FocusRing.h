#pragma once
// The ring drawn over the focused target: a rounded outline just outside its box, bright
// with a dark rim so that it reads on light and dark pictures alike.

#include <cairo.h>

#include "engine/base/Geometry.h"

namespace stage {

class FocusRing {
public:
    // Design points between the target's box and the ring's middle line.
    static constexpr float kOutset = 4.f;
    static constexpr float kWidth = 5.f;
    static constexpr float kRadius = 10.f;

    // `world` in design points; `device` maps design points to canvas pixels.
    static void draw(cairo_t* cr, const AffineTransform& device, const Rect& world);
};

}  // namespace stage
