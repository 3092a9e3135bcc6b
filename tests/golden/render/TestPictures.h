#pragma once
// Pictures made in code for the renderer's tests and benchmark, so no test depends on
// files that may change.

#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/io/Image.h"
#include "engine/io/Texture2D.h"

namespace rendertest {

using stage::Color4B;

// An autoreleased texture of w x h whose pixel (x, y), origin top-left, is paint(x, y).
inline stage::Texture2D* makeTexture(int w, int h, const std::function<Color4B(int x, int y)>& paint) {
    std::vector<unsigned char> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            unsigned char* p = &px[(std::size_t(y) * w + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    }
    stage::Image image;
    image.initWithRawData(px.data(), w, h);
    return stage::Texture2D::createWithImage(image);
}

inline stage::Texture2D* solidTexture(int w, int h, Color4B c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

// Four quadrants, to tell orientation: top-left, top-right, bottom-left, bottom-right.
inline stage::Texture2D* quadrantTexture(int w, int h, Color4B tl, Color4B tr, Color4B bl, Color4B br) {
    return makeTexture(w, h, [=](int x, int y) {
        bool left = x < w / 2, top = y < h / 2;
        return top ? (left ? tl : tr) : (left ? bl : br);
    });
}

// A nine-patch picture: corners of `border` pixels in `corner`, edges in `edge`, the
// centre in `centre`.
inline stage::Texture2D* ninePatchTexture(int w, int h, int border, Color4B corner, Color4B edge, Color4B centre) {
    return makeTexture(w, h, [=](int x, int y) {
        bool inX = x >= border && x < w - border, inY = y >= border && y < h - border;
        if (inX && inY) return centre;
        if (inX || inY) return edge;
        return corner;
    });
}

}  // namespace rendertest
