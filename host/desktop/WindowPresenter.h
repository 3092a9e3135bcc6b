#pragma once
// Puts the frame on an SDL window's screen. Where the window has a plain 32-bit surface,
// the rows a frame changed are scaled into it by the map SDL's renderer would use and only
// they go to the screen; otherwise SDL's software renderer scales and presents the whole
// frame. Both show the same picture.

#include <SDL.h>

#include <string>
#include <vector>

#include "host/desktop/WindowScale.h"

namespace stage {
class Canvas;
}

namespace desktop {

class WindowPresenter {
public:
    WindowPresenter() = default;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;
    ~WindowPresenter();

    // Ready to show frames of the given size in `window` (borrowed; it must outlive this).
    bool open(SDL_Window* window, int frameW, int frameH, std::string& error);

    // Shows what `canvas` changed since the last call, or the whole of it after the
    // window was uncovered or resized.
    void present(const stage::Canvas& canvas);
    // The window's picture is to be shown again (after any window event).
    void windowChanged() { stale_ = true; }
    bool isStale() const { return stale_; }

    // A mouse position of an event in frame pixels. Events of other windows (or of none)
    // keep their position.
    void toFrame(Uint32 windowId, int x, int y, float& fx, float& fy) const;

private:
    bool useRenderer(std::string& error);
    void presentThroughSurface(const stage::Canvas& canvas);
    void presentThroughRenderer(const stage::Canvas& canvas);
    void drawAll(SDL_Surface& surface, const stage::Canvas& canvas);
    // Row `row` of the frame's box in the window, scaled from one frame row.
    void drawRow(SDL_Surface& surface, int row, const unsigned char* frameRow) const;

    SDL_Window* window_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    // The renderer's way, used when the window's surface will not do.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    WindowScale scale_;
    // The frame rows the window shows now, to find what a new frame changed.
    std::vector<unsigned char> shown_;
    std::vector<SDL_Rect> damage_;
    bool stale_ = true;
};

}  // namespace desktop
