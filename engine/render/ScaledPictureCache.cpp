/*
 * Turns a draw request into a surface that can be copied at a whole canvas pixel. get() works out
 * the touched pixels and a key, then looks in the texture, which owns the copies; only a key asked
 * for before goes on to resample(). uses_ refers weakly to those textures in order of use, and
 * trim() shortens it from the back. moved() works apart from this, on its own map of last
 * placements.
 */
#include "engine/render/ScaledPictureCache.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Keys asked for once are remembered up to this many; then the memory starts afresh.
constexpr std::size_t kMaxSeen = 512;

std::size_t bytesOf(int width, int height) { return std::size_t(width) * std::size_t(height) * 4; }

}  // namespace

cairo_surface_t* ScaledPictureCache::get(const Request& r, int& x, int& y) {
    const cairo_matrix_t& m = r.toCanvas;
    if (!r.texture || !r.source || m.xy != 0 || m.yx != 0) return nullptr;
    // The canvas pixels the picture touches.
    const double x0 = std::min(m.x0, m.x0 + m.xx * r.src.size.width);
    const double x1 = std::max(m.x0, m.x0 + m.xx * r.src.size.width);
    const double y0 = std::min(m.y0, m.y0 + m.yy * r.src.size.height);
    const double y1 = std::max(m.y0, m.y0 + m.yy * r.src.size.height);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return nullptr;
    // Edges within rounding noise of a pixel edge count as on it.
    constexpr double kSlack = 1e-3;
    // With x0 at 10.9995 the copy starts at pixel 11, not 10, and with x1 at 20.0005 it ends at
    // 20, so noise adds no extra column.
    x = int(std::floor(x0 + kSlack));
    y = int(std::floor(y0 + kSlack));
    const int width = int(std::ceil(x1 - kSlack)) - x, height = int(std::ceil(y1 - kSlack)) - y;
    // Refusing a copy larger than the whole budget also means that trim() cannot drop the one just
    // made.
    if (width <= 0 || height <= 0 || bytesOf(width, height) > budget_) return nullptr;

    // Subtracting x and y leaves only the offset to the pixel grid, so a picture moved by whole
    // pixels can use the same copy.
    const TextureSurface::ScaledKey key{r.tint, r.src, float(m.xx), float(m.yy),
                                        Point(float(m.x0 - x), float(m.y0 - y))};
    if (cairo_surface_t* copy = r.texture->findScaled(key)) {
        auto use = std::find_if(uses_.begin(), uses_.end(), [&](const Use& u) {
            return u.texture.lock() == r.texture && !(u.key < key) && !(key < u.key);
        });
        if (use != uses_.end()) uses_.splice(uses_.begin(), uses_, use);
        return copy;
    }
    // A key stays in seen_ after its copy is made, so a copy dropped for the budget is made again
    // at the next request.
    if (seen_.insert({r.texture.get(), key}).second) {
        if (seen_.size() > kMaxSeen) seen_.clear();
        return nullptr;
    }
    cairo_surface_t* copy = resample(r, x, y, width, height);
    if (!copy) return nullptr;
    // The texture takes ownership here and destroys the copy later; uses_ only records it.
    r.texture->keepScaled(key, copy);
    uses_.push_front(Use{r.texture, key, bytesOf(width, height)});
    ++made_;
    trim();
    return r.texture->findScaled(key);
}

// The picture drawn as the canvas would get it, into a clear surface of its own whose
// top-left is canvas pixel (x, y).
cairo_surface_t* ScaledPictureCache::resample(const Request& r, int x, int y, int width, int height) {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_matrix_t m = r.toCanvas;
    // Pixel (0, 0) of the copy stands for canvas pixel (x, y); the fraction left in m keeps the
    // phase.
    m.x0 -= x;
    m.y0 -= y;
    cairo_set_matrix(cr, &m);
    cairo_set_source_surface(cr, r.source, r.sourceOrigin.x - r.src.origin.x, r.sourceOrigin.y - r.src.origin.y);
    // Samples past the border repeat the edge pixels instead of fading into transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, r.src.size.width, r.src.size.height);
    cairo_fill(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    if (!ok) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    return copy;
}

bool ScaledPictureCache::moved(const void* owner, const Request& r) {
    const cairo_matrix_t& m = r.toCanvas;
    const TextureSurface::ScaledKey picture{r.tint, r.src, 0, 0, Point()};
    const TextureSurface::ScaledKey placement{r.tint, r.src, float(m.xx), float(m.yy),
                                              Point(float(m.x0 - std::floor(m.x0)), float(m.y0 - std::floor(m.y0)))};
    const auto key = std::make_tuple(owner, r.texture.get(), picture);
    auto it = placed_.find(key);
    if (it == placed_.end()) {
        if (placed_.size() >= kMaxSeen) placed_.clear();
        placed_[key] = Placed{placement, false};
        return false;
    }
    Placed& last = it->second;
    // The flag stays set once raised. Going from x0 10.25 to 12.25 keeps the phase and does not
    // count; going to 10.5 does.
    if (last.placement < placement || placement < last.placement) last.moved = true;
    last.placement = placement;
    return last.moved;
}

std::size_t ScaledPictureCache::getBytes() const {
    std::size_t total = 0;
    for (const Use& use : uses_)
        if (!use.texture.expired()) total += use.bytes;
    return total;
}

void ScaledPictureCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void ScaledPictureCache::trim() {
    // Expired uses go first because getBytes() leaves them out; subtracting their bytes below
    // would take the total too low.
    uses_.remove_if([](const Use& use) { return use.texture.expired(); });
    std::size_t total = getBytes();
    while (total > budget_ && !uses_.empty()) {
        Use& oldest = uses_.back();
        if (auto texture = oldest.texture.lock()) texture->dropScaled(oldest.key);
        total -= oldest.bytes;
        uses_.pop_back();
    }
}

}  // namespace stage
