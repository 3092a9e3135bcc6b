/*
 * Shows frames by one of two routes and keeps a copy of the last one in shown_ to find what
 * changed. open tries the window's own surface first; a non-null renderer_ means the other route
 * has been taken, and nothing here switches back. A surface that stops being usable later moves
 * present to the renderer in the same call. stale_ forces the picture out even when no pixel
 * differs, and is cleared only after a frame has been handed to SDL.
 */
#include "host/desktop/WindowPresenter.h"

#include <cstring>

#include "engine/render/Canvas.h"

namespace desktop {

namespace {

// Pixels the frame's can be copied into as they are: 32 bits, red, green, blue from the top.
bool isPlain32(const SDL_Surface& surface) {
    // The masks describe a native 32-bit value with red in bits 16-23, green in 8-15 and blue in
    // 0-7. The alpha mask is not tested.
    const SDL_PixelFormat* f = surface.format;
    return f && f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
}

// Rows a few apart go to the screen as one rectangle rather than as many small ones.
constexpr int kRowsJoined = 8;

}  // namespace

// The texture goes first: destroying a renderer also frees its textures, so the other order would
// leave texture_ dangling.
WindowPresenter::~WindowPresenter() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool WindowPresenter::open(SDL_Window* window, int frameW, int frameH, std::string& error) {
    window_ = window;
    frameW_ = frameW;
    frameH_ = frameH;
    stale_ = true;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // Success here leaves renderer_ null, which is what sends present and toFrame the surface way.
    if (surface && isPlain32(*surface) && scale_.measure(frameW, frameH, surface->w, surface->h)) return true;
    return useRenderer(error);
}

// Creates only what does not exist yet. Clearing shown_ makes the next frame differ in size from
// it, so the new texture is filled completely.
bool WindowPresenter::useRenderer(std::string& error) {
    scale_ = WindowScale();
    shown_.clear();
    stale_ = true;
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ && !texture_)
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameW_, frameH_);
    // With a logical size SDL keeps the frame's shape inside the window and reports mouse events
    // in frame pixels, which toFrame relies on.
    if (!texture_ || SDL_RenderSetLogicalSize(renderer_, frameW_, frameH_) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void WindowPresenter::present(const stage::Canvas& canvas) {
    // A canvas of another size is dropped here, since the row maps, shown_ and the texture are all
    // laid out for frameW_ by frameH_.
    if (!canvas.getData() || canvas.getWidth() != frameW_ || canvas.getHeight() != frameH_) return;
    if (renderer_) {
        presentThroughRenderer(canvas);
        return;
    }
    presentThroughSurface(canvas);
}

void WindowPresenter::presentThroughSurface(const stage::Canvas& canvas) {
    // Fetched anew for every frame, because SDL invalidates the old surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    bool usable = surface && isPlain32(*surface);
    if (usable && !scale_.fits(frameW_, frameH_, surface->w, surface->h)) {
        usable = scale_.measure(frameW_, frameH_, surface->w, surface->h);
        stale_ = true;
    }
    if (!usable) {
        std::string error;
        if (useRenderer(error)) presentThroughRenderer(canvas);
        else SDL_Log("vexo-sim: the window shows nothing: %s", error.c_str());
        return;
    }
    const std::size_t stride = std::size_t(canvas.getStride());
    // After a window event the surface may be a new, blank one.
    const bool whole = stale_ || shown_.size() != stride * std::size_t(frameH_);
    // Leaving here touches neither shown_ nor stale_, so the next call still finds the same
    // changes.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (whole) {
        drawAll(*surface, canvas);
    } else {
        // Each window row shows one frame row: a frame row is compared once, and the
        // window rows showing a changed one are scaled anew.
        const SDL_Rect& box = scale_.box();
        const std::vector<int>& rows = scale_.rows();
        // Only the pixels are compared and copied, not any padding up to the stride.
        const std::size_t rowBytes = std::size_t(frameW_) * 4;
        damage_.clear();
        // No frame row is -1, so the first window row always compares. In an enlarged window with
        // rows 0, 0, 1, 1, the second window row reuses the answer of the first; comparing again
        // would find no change, as shown_ has already been updated.
        int compared = -1;
        bool changed = false;
        for (int y = 0; y < box.h; ++y) {
            const int from = rows[std::size_t(y)];
            const unsigned char* source = canvas.getData() + std::size_t(from) * stride;
            if (from != compared) {
                compared = from;
                unsigned char* before = shown_.data() + std::size_t(from) * stride;
                changed = std::memcmp(source, before, rowBytes) != 0;
                if (changed) std::memcpy(before, source, rowBytes);
            }
            if (!changed) continue;
            drawRow(*surface, y, source);
            const int windowY = box.y + y;
            // With the last rectangle ending before row 11, row 18 is 7 away and extends it, while
            // row 19 is 8 away and starts a new one. Unchanged rows caught in between already hold
            // the right pixels in the surface.
            if (!damage_.empty() && windowY - (damage_.back().y + damage_.back().h) < kRowsJoined)
                damage_.back().h = windowY - damage_.back().y + 1;
            else
                damage_.push_back(SDL_Rect{box.x, windowY, box.w, 1});
        }
    }
    // Unlocked before the update, as SDL does not allow updating the window from a locked surface.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) SDL_UpdateWindowSurface(window_);
    else if (!damage_.empty()) SDL_UpdateWindowSurfaceRects(window_, damage_.data(), int(damage_.size()));
    stale_ = false;
}

void WindowPresenter::drawAll(SDL_Surface& surface, const stage::Canvas& canvas) {
    // Bars outside the frame are black, as the renderer clears them.
    SDL_FillRect(&surface, nullptr, SDL_MapRGBA(surface.format, 0, 0, 0, 255));
    const std::size_t stride = std::size_t(canvas.getStride());
    const std::vector<int>& rows = scale_.rows();
    for (std::size_t y = 0; y < rows.size(); ++y)
        drawRow(surface, int(y), canvas.getData() + std::size_t(rows[y]) * stride);
    // Copies every frame row, including those a reduced window skips, so that shown_ gets its full
    // size and later frames can be compared.
    shown_.assign(canvas.getData(), canvas.getData() + stride * std::size_t(frameH_));
}

void WindowPresenter::drawRow(SDL_Surface& surface, int row, const unsigned char* frameRow) const {
    const SDL_Rect& box = scale_.box();
    // The pitch counts bytes, so the row is found on a byte pointer; box.x counts pixels and is
    // added after the cast.
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(surface.pixels) +
                                           std::size_t(box.y + row) * std::size_t(surface.pitch)) +
                 box.x;
    const Uint32* from = reinterpret_cast<const Uint32*>(frameRow);
    if (scale_.isOneToOne()) {
        std::memcpy(to, from, std::size_t(box.w) * 4);
        return;
    }
    const std::vector<int>& columns = scale_.columns();
    // Nearest-pixel scaling: columns 0, 0, 1, 1 would show each of two frame pixels twice.
    for (int x = 0; x < box.w; ++x) to[x] = from[columns[std::size_t(x)]];
}

void WindowPresenter::presentThroughRenderer(const stage::Canvas& canvas) {
    // Only the band of rows that changed goes to the texture; the renderer then scales and
    // presents the whole window.
    const std::size_t stride = std::size_t(canvas.getStride());
    const std::size_t bytes = stride * std::size_t(frameH_);
    const unsigned char* data = canvas.getData();
    bool changed = true;
    // These defaults upload the whole frame, as is needed when shown_ is empty.
    SDL_Rect rows{0, 0, frameW_, frameH_};
    auto same = [&](int row) {
        const std::size_t at = std::size_t(row) * stride;
        return std::memcmp(data + at, shown_.data() + at, stride) == 0;
    };
    if (shown_.size() != bytes) {
        shown_.assign(data, data + bytes);
    } else {
        // If only rows 3 and 7 differ, first stops at 3 and last at 7, and the band of 5 rows is
        // uploaded, unchanged rows 4 to 6 included.
        int first = 0, last = frameH_ - 1;
        while (first < frameH_ && same(first)) ++first;
        changed = first < frameH_;
        if (changed) {
            while (last > first && same(last)) --last;
            std::memcpy(shown_.data() + std::size_t(first) * stride, data + std::size_t(first) * stride,
                        std::size_t(last - first + 1) * stride);
            rows = SDL_Rect{0, first, frameW_, last - first + 1};
        }
    }
    if (changed) SDL_UpdateTexture(texture_, &rows, data + std::size_t(rows.y) * stride, int(stride));
    // A stale window is drawn again even without a change, from the texture, which still holds the
    // last frame.
    if (!changed && !stale_) return;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    stale_ = false;
}

void WindowPresenter::toFrame(Uint32 windowId, int x, int y, float& fx, float& fy) const {
    // The renderer's logical size already maps its window's mouse positions.
    if (renderer_ || windowId != SDL_GetWindowID(window_)) {
        fx = float(x);
        fy = float(y);
        return;
    }
    scale_.toFrame(x, y, fx, fy);
}

}  // namespace desktop
