/*
 * Finds which frame pixel each window pixel shows by drawing a test frame through SDL's software
 * renderer and reading the result back. measure() colours every frame pixel with its own column
 * and row, renders at the window's size, and reduces the picture to a box and two lookup tables,
 * kept only when they reproduce the whole picture. toFrame() then needs just the box and the frame
 * size to convert window points.
 */
#include "host/desktop/WindowScale.h"

#include <memory>

namespace desktop {

namespace {

// A frame pixel that carries its own place: 12 bits of column, 12 of row, opaque.
constexpr int kPlaceBits = 12;
constexpr Uint32 kPlaceMask = (1u << kPlaceBits) - 1;
// Column 3 of row 2 gives 0xFF002003. Both coordinates must stay below 4096, or the column would
// spill into the row and the row into the alpha byte.
Uint32 placeMark(int x, int y) { return 0xFF000000u | Uint32(y) << kPlaceBits | Uint32(x); }

struct RendererParts {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~RendererParts() {
        // The texture belongs to the renderer, and the renderer draws into the surface, so they
        // are released in reverse order of creation.
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

}  // namespace

bool WindowScale::measure(int frameW, int frameH, int windowW, int windowH) {
    *this = WindowScale();
    const int limit = 1 << kPlaceBits;
    if (frameW <= 0 || frameH <= 0 || windowW <= 0 || windowH <= 0 || frameW > limit || frameH > limit) return false;

    // The window host's own renderer set-up, drawn over a see-through target: what the
    // frame covers comes out opaque and names the frame pixel it shows.
    std::vector<Uint32> marks(std::size_t(frameW) * std::size_t(frameH));
    for (int y = 0; y < frameH; ++y)
        for (int x = 0; x < frameW; ++x) marks[std::size_t(y) * std::size_t(frameW) + std::size_t(x)] = placeMark(x, y);
    RendererParts parts;
    parts.target = SDL_CreateRGBSurfaceWithFormat(0, windowW, windowH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (parts.target) parts.renderer = SDL_CreateSoftwareRenderer(parts.target);
    if (parts.renderer)
        parts.texture =
            SDL_CreateTexture(parts.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameW, frameH);
    if (!parts.texture || SDL_UpdateTexture(parts.texture, nullptr, marks.data(), frameW * 4) != 0 ||
        SDL_RenderSetLogicalSize(parts.renderer, frameW, frameH) != 0 ||
        SDL_SetRenderDrawColor(parts.renderer, 0, 0, 0, 0) != 0 || SDL_RenderClear(parts.renderer) != 0 ||
        SDL_RenderCopy(parts.renderer, parts.texture, nullptr, nullptr) != 0)
        return false;
    SDL_RenderPresent(parts.renderer);
    const Uint32* picture = static_cast<const Uint32*>(parts.target->pixels);
    const std::size_t pitch = std::size_t(parts.target->pitch / 4);
    auto at = [&](int x, int y) { return picture[std::size_t(y) * pitch + std::size_t(x)]; };

    int left = windowW, top = windowH, right = -1, bottom = -1;
    for (int y = 0; y < windowH; ++y) {
        for (int x = 0; x < windowW; ++x) {
            if (!(at(x, y) >> 24)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return false;
    SDL_Rect box{left, top, right - left + 1, bottom - top + 1};
    std::vector<int> columns(std::size_t(box.w)), rows(std::size_t(box.h));
    // The box's top row supplies the columns and its left edge the rows: 0xFF002003 reads back as
    // column 3, row 2.
    for (int x = 0; x < box.w; ++x) columns[std::size_t(x)] = int(at(box.x + x, box.y) & kPlaceMask);
    for (int y = 0; y < box.h; ++y) rows[std::size_t(y)] = int(at(box.x, box.y + y) >> kPlaceBits & kPlaceMask);
    // Every pixel must be what the two maps say, or the renderer did more than pick pixels.
    for (int y = 0; y < windowH; ++y) {
        const bool rowIn = y >= box.y && y < box.y + box.h;
        for (int x = 0; x < windowW; ++x) {
            const bool in = rowIn && x >= box.x && x < box.x + box.w;
            const Uint32 want = in ? placeMark(columns[std::size_t(x - box.x)], rows[std::size_t(y - box.y)]) : 0;
            if (at(x, y) != want) return false;
        }
    }
    // Twelve bits can name places outside a smaller frame; refusing those keeps both tables valid
    // as frame indices.
    for (int c : columns)
        if (c >= frameW) return false;
    for (int r : rows)
        if (r >= frameH) return false;

    // Stored only after the last check, so a false return leaves the reset state and fits()
    // answers false.
    frameW_ = frameW;
    frameH_ = frameH;
    windowW_ = windowW;
    windowH_ = windowH;
    box_ = box;
    oneToOne_ = box.w == frameW && box.h == frameH;
    for (int x = 0; oneToOne_ && x < box.w; ++x) oneToOne_ = columns[std::size_t(x)] == x;
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    return true;
}

void WindowScale::toFrame(int x, int y, float& fx, float& fy) const {
    // Without a successful measure() points pass through unchanged, and the empty box's zero size
    // is never divided by.
    if (columns_.empty()) {
        fx = float(x);
        fy = float(y);
        return;
    }
    // With a box 800 wide starting at x 100 and a frame 400 wide, window x 300 gives 200 * 400 /
    // 800 = 100. Points on the bars are not clamped, so they can be negative or reach past the
    // frame.
    fx = float(double(x - box_.x) * frameW_ / box_.w);
    fy = float(double(y - box_.y) * frameH_ / box_.h);
}

}  // namespace desktop
