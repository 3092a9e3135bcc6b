#pragma once
// Pictures drawn at less than half their size, resampled once with the good filter and
// kept, so that every later frame draws them nearly one to one with the cheap one.
//
// A copy holds the picture exactly as the direct draw would put it on the canvas (the
// same filter at the same pixel phase), so drawing it is a plain copy at a whole-pixel
// offset. It is keyed by (texture, tint, source rectangle, scale, phase) and lives in the
// texture's drawing surface, so it goes when the texture goes or its pixels change.
// This cache keeps the order of use and a byte budget over all of them: past the budget
// the least recently used copies are dropped. A copy is made the second time the same
// key is asked for, so a picture that shrinks a little more every frame (an animation)
// is drawn directly and never fills the cache. Main thread only.

#include <cairo.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/TextureSurface.h"

namespace stage {

class ScaledPictureCache {
public:
    // A screen of shrunk pictures (the carousel's balls) takes well under one MB; this
    // keeps several screens.
    static constexpr std::size_t kDefaultBudgetBytes = 4u << 20;

    explicit ScaledPictureCache(std::size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // A picture to draw: `src` of `texture`'s surface tinted by `tint`, sampled through
    // `source` (whose top-left is `sourceOrigin` in texture pixels), placed by
    // `toCanvas` (source pixels relative to src's corner to canvas pixels, no rotation).
    struct Request {
        const std::shared_ptr<TextureSurface>& texture;
        Color3B tint;
        cairo_surface_t* source;
        Point sourceOrigin;
        Rect src;
        cairo_matrix_t toCanvas;
    };
    // The kept copy and the canvas pixel where its top-left goes; null when none is kept
    // yet (draw directly then) or it cannot be made.
    cairo_surface_t* get(const Request& request, int& x, int& y);

    // Whether the picture is one that moves or shrinks from frame to frame: drawn in an
    // earlier frame at another scale or pixel phase, or come to rest since (so that a frame
    // drawn again looks as the one before it did). Remembers this placement for the next.
    // `owner` is the node that draws it: two nodes may show one picture at two places.
    bool moved(const void* owner, const Request& request);

    std::size_t getBytes() const;
    std::size_t getBudget() const { return budget_; }
    void setBudget(std::size_t bytes);
    // Copies made since construction.
    unsigned getCopiesMade() const { return made_; }

private:
    struct Use {
        std::weak_ptr<TextureSurface> texture;
        TextureSurface::ScaledKey key;
        std::size_t bytes = 0;
    };
    static cairo_surface_t* resample(const Request& request, int x, int y, int width, int height);
    // Forgets uses whose texture has gone, then drops the oldest copies while over budget.
    void trim();

    std::size_t budget_;
    std::list<Use> uses_;  // most recent first
    // Keys asked for once, with the texture they belong to.
    std::set<std::pair<const TextureSurface*, TextureSurface::ScaledKey>> seen_;
    unsigned made_ = 0;
    // The last placement of each picture, by (texture, tint, source rectangle).
    struct Placed {
        TextureSurface::ScaledKey placement;
        bool moved = false;
    };
    std::map<std::tuple<const void*, const TextureSurface*, TextureSurface::ScaledKey>, Placed> placed_;
};

}  // namespace stage
