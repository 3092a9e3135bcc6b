/*
 * Draws the picture for an image entry with Cairo and Pango and returns it as plain RGB bytes,
 * plus an alpha plane for logos that can be transparent. render() checks the size, takes a
 * process-wide lock, picks a colour from the entry's index and hands over to the drawing function
 * for its kind. Those functions place everything in fractions of the width and height, and share
 * drawText() for titles and captions. Finally render() converts Cairo's 32-bit pixels; a failure
 * on the way returns a picture with nothing filled in.
 */
#include "service/PictureRenderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

// Hues a golden angle apart, so that neighbours in the catalogue never look alike.
Rgb colourFor(int index) {
    // Hue is kept in sixths of the colour circle, so its whole part selects the case below. Index
    // 1 gives 137.508 / 60 = 2.29, saturation 0.62 and value 0.80, hence case 2 and about (0.30,
    // 0.80, 0.45), a green.
    const double hue = std::fmod(index * 137.508, 360.0) / 60.0;
    // Saturation changes with each index and brightness after every third one, so the nine
    // combinations repeat only after nine pictures.
    const double s = 0.50 + 0.12 * (index % 3);
    const double v = 0.80 - 0.08 * ((index / 3) % 3);
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    const double m = v - c;
    Rgb out{0, 0, 0};
    switch (static_cast<int>(hue) % 6) {
        case 0: out = {c, x, 0}; break;
        case 1: out = {x, c, 0}; break;
        case 2: out = {0, c, x}; break;
        case 3: out = {0, x, c}; break;
        case 4: out = {x, 0, c}; break;
        default: out = {c, 0, x}; break;
    }
    return {out.r + m, out.g + m, out.b + m};
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
struct FontDeleter {
    void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};

// Splits by the lead byte of each UTF-8 sequence, so that callers can count and cut between
// characters rather than inside one. The units are code points: a combining mark counts as a
// character of its own. A sequence cut short at the end of the text is kept as it is, because
// substr() stops at the end.
std::vector<std::string> utf8Chars(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

}  // namespace

std::string PictureRenderer::twoLines(const std::string& title) {
    const std::vector<std::string> chars = utf8Chars(title);
    if (chars.size() < 2) return title;
    const std::size_t middle = chars.size() / 2;
    // The space nearest the middle, when it leaves more than one character on each side.
    std::size_t best = chars.size();
    // The bounds leave at least two characters before and after the break, and best equal to the
    // size means that no space has been found yet. In "The Long Road" the middle is 6 and the
    // spaces are at 3 and 8, so 8 wins and the result is "The Long" over "Road". On a tie the
    // earlier space stays, since the comparison is strict.
    for (std::size_t i = 2; i + 2 < chars.size(); ++i)
        if (chars[i] == " " && (best == chars.size() || (i > middle ? i - middle : middle - i) <
                                                           (best > middle ? best - middle : middle - best)))
            best = i;
    std::string out;
    if (best < chars.size()) {
        // The line break replaces the space, so neither line carries a stray blank that would
        // shift its centring.
        for (std::size_t i = 0; i < chars.size(); ++i) out += i == best ? std::string("\n") : chars[i];
        return out;
    }
    // Without a usable space, as in most Chinese titles, the cut goes by count and the first line
    // gets the odd character: five characters become three and two.
    const std::size_t half = (chars.size() + 1) / 2;
    for (std::size_t i = 0; i < chars.size(); ++i) out += (i == half ? "\n" : "") + chars[i];
    return out;
}

namespace {

// Text centred on (cx, cy) in a box `width` wide, at most `lines` lines, with a shadow.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double width, double pixels, int lines,
              bool bold) {
    // Text under four pixels high would be an illegible smudge, so small thumbnails go without it.
    if (text.empty() || pixels < 4) return;
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
    std::unique_ptr<PangoFontDescription, FontDeleter> font(
        pango_font_description_from_string("WenQuanYi Micro Hei, Noto Sans CJK TC, DejaVu Sans"));
    // An absolute size is in device units, so the text keeps its proportion to the picture
    // whatever font resolution is configured.
    pango_font_description_set_absolute_size(font.get(), pixels * PANGO_SCALE);
    if (bold) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    // Pango reads a negative height as a number of lines per paragraph instead of a size; together
    // with the ellipsis below, this shortens text that is too long.
    pango_layout_set_height(layout.get(), -lines);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    // Left to itself the wrap can leave one character alone on the second line.
    if (lines >= 2 && pango_layout_get_line_count(layout.get()) == 2 && text.find('\n') == std::string::npos)
        pango_layout_set_text(layout.get(), PictureRenderer::twoLines(text).c_str(), -1);
    int w = 0, h = 0;
    // Measured only now, because the text may just have been replaced and the vertical centring
    // depends on the final height.
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    // Pango centres each line inside the layout's width, so x is the left edge of the box, not of
    // the text.
    const double x = cx - width / 2;
    const double y = cy - h / 2.0;
    const double shadow = std::max(1.0, pixels / 14);
    // The dark copy goes first and the white one over it, which keeps the text readable on light
    // parts of the background.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_move_to(cr, x + shadow, y + shadow);
    pango_cairo_show_layout(cr, layout.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
}

void paintBackground(cairo_t* cr, const Rgb& c, double w, double h) {
    // The gradient line leans to the right by 0.3 of the width, so the shading runs slightly
    // diagonally from the full colour at the top to 45 percent of it at the bottom.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, w * 0.3, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, c.r * 0.45, c.g * 0.45, c.b * 0.45);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
}

void drawPoster(cairo_t* cr, const ImageEntry& entry, const Rgb& c, double w, double h) {
    paintBackground(cr, c, w, h);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_arc(cr, w * 0.85, h * 0.15, std::min(w, h) * 0.55, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_rectangle(cr, 0, h * 0.80, w, h * 0.20);
    cairo_fill(cr);
    // The app lays its own marks on a poster: a play button over the middle and a caption
    // over the lowest fifth. The title stands above the middle and the second line below
    // it, so that neither is covered.
    const double side = std::min(w, h * 0.7);
    drawText(cr, entry.title, w / 2, h * 0.22, w * 0.86, side / 6.5, 2, true);
    drawText(cr, entry.caption, w / 2, h * 0.72, w * 0.9, std::min(side / 11, h * 0.07), 1, false);
}

// The badge's text: the channel's name without the trailing "台" of a long name, split
// in two even lines so that it stays readable on a small ball.
std::string logoText(const std::string& name) {
    std::vector<std::string> chars = utf8Chars(name);
    // The suffix goes only from names of four or more characters, so at least three remain: four
    // characters ending in it become three on one line, five become two lines of two.
    if (chars.size() >= 4 && chars.back() == "台") chars.pop_back();
    if (chars.size() < 4) {
        std::string out;
        for (const std::string& ch : chars) out += ch;
        return out;
    }
    std::string out;
    const std::size_t half = (chars.size() + 1) / 2;
    for (std::size_t i = 0; i < chars.size(); ++i) out += (i == half ? "\n" : "") + chars[i];
    return out;
}

// The app's dark surface, behind a logo whose format has no transparency.
constexpr Rgb kLogoSurround{0.12, 0.13, 0.28};

void drawLogo(cairo_t* cr, const ImageEntry& entry, const Rgb& c, double w, double h) {
    // Must agree with the same test in render(), which decides whether the surface has an alpha
    // channel at all.
    const bool seeThrough = entry.format != ImageEntry::Format::Jpeg;
    // SOURCE replaces the pixels together with their alpha; under OVER, painting a fully
    // transparent colour would change nothing. OVER is restored afterwards so that the disc, ring
    // and text blend normally.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (seeThrough) cairo_set_source_rgba(cr, 0, 0, 0, 0);
    else cairo_set_source_rgb(cr, kLogoSurround.r, kLogoSurround.g, kLogoSurround.b);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // An opaque square is shown smaller by the app, so its disc fills the square.
    const double r = std::min(w, h) / 2 - (seeThrough ? std::max(1.0, w / 45) : 0);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, h / 2 - r, 0, h / 2 + r);
    // The top mixes the colour with a quarter of white and the bottom darkens it to 70 percent,
    // which makes the flat disc look like a ball.
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.25 + 0.75 * c.r, 0.25 + 0.75 * c.g, 0.25 + 0.75 * c.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, c.r * 0.7, c.g * 0.7, c.b * 0.7);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    // cairo_fill() has cleared the path, so this arc starts a new one and no line joins it to the
    // disc.
    cairo_arc(cr, w / 2, h / 2, r * 0.9, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, std::max(1.0, r * 0.03));
    cairo_stroke(cr);
    drawText(cr, logoText(entry.title), w / 2, h / 2, r * 1.6, r * 0.4, 2, true);
}

void drawBanner(cairo_t* cr, const ImageEntry& entry, const Rgb& c, double w, double h) {
    paintBackground(cr, c, w, h);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_set_line_width(cr, std::max(w, h) / 24);
    // Each stripe rises at 45 degrees from the bottom edge, so the loop starts a full height to
    // the left to cover the upper left corner as well. At 480 by 240 the step is 60 and x runs
    // from -240 to 420, twelve stripes drawn by one stroke.
    for (double x = -h; x < w; x += std::max(w, h) / 8) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
    }
    cairo_stroke(cr);
    const double side = std::min(w, h);
    drawText(cr, entry.caption, w / 2, h * 0.16, w * 0.9, side / 10, 1, false);
    drawText(cr, entry.title, w / 2, h * 0.5, w * 0.86, side / 6, 3, true);
}

void drawPlain(cairo_t* cr, const ImageEntry& entry, const Rgb& c, double w, double h) {
    paintBackground(cr, c, w, h);
    const double side = std::min(w, h);
    drawText(cr, entry.title, w / 2, h * 0.45, w * 0.86, side / 5, 2, true);
    drawText(cr, entry.caption, w / 2, h * 0.82, w * 0.9, side / 10, 1, false);
}

}  // namespace

RgbPicture PictureRenderer::render(const ImageEntry& entry, int width, int height) {
    RgbPicture out;
    // A size out of range yields the empty picture. The drawing code relies on this check: the
    // stripe step in drawBanner(), for instance, has to be above zero.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return out;

    // Pango's font machinery is not safe to drive from many request threads at once.
    static std::mutex drawing;
    // Held until the function returns. The surface is declared later and so is destroyed before
    // the lock is released.
    std::lock_guard<std::mutex> lock(drawing);

    const bool seeThrough = entry.kind == ImageEntry::Kind::Logo && entry.format != ImageEntry::Format::Jpeg;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(seeThrough ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
    // Cairo reports a failed creation through the status of the surface it returns, not through a
    // null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return out;
    {
        // The inner scope ends the drawing context before the pixels are read.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        const Rgb colour = colourFor(entry.colourIndex);
        const double w = width, h = height;
        switch (entry.kind) {
            case ImageEntry::Kind::Poster: drawPoster(cr.get(), entry, colour, w, h); break;
            case ImageEntry::Kind::Logo: drawLogo(cr.get(), entry, colour, w, h); break;
            case ImageEntry::Kind::Banner: drawBanner(cr.get(), entry, colour, w, h); break;
            case ImageEntry::Kind::News:
            case ImageEntry::Kind::Still: drawPlain(cr.get(), entry, colour, w, h); break;
        }
        // A Cairo context keeps its first error and ignores later drawing calls, so one check
        // after all the drawing is enough.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return out;
    }
    // Drawing may still be pending, so Cairo requires a flush before its pixel memory is read
    // directly.
    cairo_surface_flush(surface.get());

    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    out.width = width;
    out.height = height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    out.rgb.resize(pixels * 3);
    // For an opaque picture the alpha plane stays empty, and the loop below leaves its pointer
    // alone.
    if (seeThrough) out.alpha.resize(pixels);
    unsigned char* to = out.rgb.data();
    unsigned char* alpha = out.alpha.data();
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which may be larger than the pixels need. Both surface
        // formats use 32-bit words in native byte order, so shifting the whole word gets the
        // channels right on any machine.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            // Cairo keeps colours premultiplied; pictures carry them straight.
            const unsigned a = seeThrough ? p >> 24 : 255;
            // Divides the alpha out again, rounding to nearest: a stored 64 at alpha 128 gives (64
            // * 255 + 64) / 128 = 128. At alpha 255 the value comes back unchanged, and alpha 0 is
            // handled apart to avoid dividing by zero.
            auto straight = [a](std::uint32_t v) {
                v &= 0xFF;
                return static_cast<unsigned char>(a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
            };
            *to++ = straight(p >> 16);
            *to++ = straight(p >> 8);
            *to++ = straight(p);
            if (seeThrough) *alpha++ = static_cast<unsigned char>(a);
        }
    }
    return out;
}
