#pragma once
// Where SDL's software renderer, given the frame as its logical size, puts the frame in a
// window of some size: the frame column and row each window pixel shows, inside a box with
// black bars around it. It is read off SDL's own renderer once per window size, so that
// a picture drawn from it equals the renderer's to the pixel.

#include <SDL.h>

#include <vector>

namespace desktop {

class WindowScale {
public:
    // False when the renderer's picture is not a plain pixel-for-pixel map (a smoothing
    // hint, say) or the sizes are out of range; the scale is then empty.
    bool measure(int frameW, int frameH, int windowW, int windowH);

    bool fits(int frameW, int frameH, int windowW, int windowH) const {
        return !columns_.empty() && frameW == frameW_ && frameH == frameH_ && windowW == windowW_ &&
               windowH == windowH_;
    }
    // The window pixels the frame covers.
    const SDL_Rect& box() const { return box_; }
    // The frame column (row) that each column (row) of the box shows.
    const std::vector<int>& columns() const { return columns_; }
    const std::vector<int>& rows() const { return rows_; }
    bool isOneToOne() const { return oneToOne_; }

    // A window point in frame pixels, as the renderer maps mouse positions.
    void toFrame(int x, int y, float& fx, float& fy) const;

private:
    int frameW_ = 0, frameH_ = 0, windowW_ = 0, windowH_ = 0;
    SDL_Rect box_{0, 0, 0, 0};
    std::vector<int> columns_, rows_;
    bool oneToOne_ = false;
};

}  // namespace desktop
