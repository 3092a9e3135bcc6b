// Draws the application's pictures with one look: deep blue-violet surfaces, a coral
// accent, rounded corners and clear line glyphs with short Traditional Chinese labels.
//
//   vexo-assets OUTDIR    draw every picture into OUTDIR (Resources/Vexo640x1136)
//   vexo-assets --list    print "name<TAB>width<TAB>height" for every picture
//   vexo-assets --sheet FILE.png   review pages FILE-1.png, FILE-2.png ... of every picture
//
// Sizes fit the 640 x 1136 portrait design. The bottom menu shares one height (120): the
// base bar, the round main button, the menu panels and the menu cells are all that tall,
// so that every element placed at "half the height" of one of them lines up.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// -- Palette ---------------------------------------------------------------------------

struct Rgb {
    double r, g, b;
};

constexpr Rgb kBackgroundTop{0.09, 0.10, 0.22};
constexpr Rgb kBackgroundBottom{0.03, 0.03, 0.08};
constexpr Rgb kSurface{0.12, 0.13, 0.28};
constexpr Rgb kSurfaceHigh{0.19, 0.20, 0.40};
constexpr Rgb kLine{0.36, 0.38, 0.66};
constexpr Rgb kAccent{1.00, 0.42, 0.36};
constexpr Rgb kAccentDeep{0.84, 0.29, 0.27};
constexpr Rgb kText{0.96, 0.96, 0.98};
constexpr Rgb kMuted{0.66, 0.68, 0.84};
constexpr Rgb kBlack{0, 0, 0};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A hue on the colour wheel (0..360) at the palette's saturation and brightness.
Rgb hue(double degrees, double saturation = 0.55, double value = 0.82) {
    double h = std::fmod(degrees, 360.0) / 60.0;
    double c = value * saturation;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double m = value - c;
    Rgb rgb{0, 0, 0};
    switch (static_cast<int>(h)) {
        case 0: rgb = {c, x, 0}; break;
        case 1: rgb = {x, c, 0}; break;
        case 2: rgb = {0, c, x}; break;
        case 3: rgb = {0, x, c}; break;
        case 4: rgb = {x, 0, c}; break;
        default: rgb = {c, 0, x}; break;
    }
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

// -- Drawing basics --------------------------------------------------------------------

void fill(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

// Which corners of a rectangle are rounded.
enum Corners : unsigned {
    kTopLeft = 1,
    kTopRight = 2,
    kBottomRight = 4,
    kBottomLeft = 8,
    kTopCorners = kTopLeft | kTopRight,
    kBottomCorners = kBottomLeft | kBottomRight,
    kAllCorners = kTopCorners | kBottomCorners,
};

void roundedRect(cairo_t* cr, Box b, double r, unsigned corners = kAllCorners) {
    auto radius = [&](unsigned corner) { return (corners & corner) ? r : 0.0; };
    double tl = radius(kTopLeft), tr = radius(kTopRight), br = radius(kBottomRight), bl = radius(kBottomLeft);
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - tr, b.y + tr, tr, -kPi / 2, 0);
    cairo_arc(cr, b.x + b.w - br, b.y + b.h - br, br, 0, kPi / 2);
    cairo_arc(cr, b.x + bl, b.y + b.h - bl, bl, kPi / 2, kPi);
    cairo_arc(cr, b.x + tl, b.y + tl, tl, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

void linearFill(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// A soft round glow of colour `c` fading out at `radius`.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha, double sy = 1) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, sy);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circle(cr, 0, 0, radius);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Text measured and drawn through pango; "Sans" reaches the CJK font for Chinese.
struct TextStyle {
    double size;
    Rgb color = kText;
    double alpha = 1;
    bool bold = true;
};

PangoLayout* textLayout(cairo_t* cr, const std::string& s, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(style.bold ? "Sans Bold" : "Sans");
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, s.c_str(), -1);
    return layout;
}

double textWidth(cairo_t* cr, const std::string& s, const TextStyle& style) {
    PangoLayout* layout = textLayout(cr, s, style);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return w;
}

// Draws `s` centred on (cx, cy); the ink, not the line box, is centred vertically so that
// Chinese and Latin labels sit alike next to a glyph.
void text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& style) {
    PangoLayout* layout = textLayout(cr, s, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    fill(cr, style.color, style.alpha);
    cairo_move_to(cr, cx - logical.width / 2.0 - logical.x, cy - ink.y - ink.height / 2.0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// -- Glyphs ----------------------------------------------------------------------------
// Line glyphs drawn in a unit box centred on the origin (y down), scaled to the requested
// size; strokes scale with it so every glyph has the same weight at a given size.

enum class Glyph {
    None, Tv, Play, Film, Star, Person, Gift, Flame, Stack, Clapper, Mic, Note, Face, Leaf,
    Family, Clock, Heart, Gear, Close, Check, ChevronLeft, ChevronRight, ChevronUp,
    ChevronsRight, ThumbsUp, Pencil, Trash, LinkOut, Swipe,
};

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

void playTriangle(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 0.36 * s, cy - 0.5 * s);
    cairo_line_to(cr, cx + 0.5 * s, cy);
    cairo_line_to(cr, cx - 0.36 * s, cy + 0.5 * s);
    cairo_close_path(cr);
}

// A person: head and shoulders, `s` the figure's height.
void figure(cairo_t* cr, double cx, double top, double s) {
    circle(cr, cx, top + 0.2 * s, 0.2 * s);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, top + s, 0.45 * s, kPi, 2 * kPi);
}

void tracePath(cairo_t* cr, Glyph g) {
    switch (g) {
        case Glyph::None: break;
        case Glyph::Tv:
            roundedRect(cr, {-0.46, -0.24, 0.92, 0.66}, 0.14);
            line(cr, -0.06, -0.26, -0.2, -0.46);
            line(cr, 0.06, -0.26, 0.2, -0.46);
            break;
        case Glyph::Play: playTriangle(cr, 0.06, 0, 0.8); break;
        case Glyph::Film:
            roundedRect(cr, {-0.46, -0.36, 0.92, 0.72}, 0.1);
            line(cr, -0.46, -0.18, 0.46, -0.18);
            line(cr, -0.46, 0.18, 0.46, 0.18);
            for (double x : {-0.28, 0.0, 0.28}) {
                line(cr, x, -0.36, x, -0.18);
                line(cr, x, 0.18, x, 0.36);
            }
            break;
        case Glyph::Star:
            for (int i = 0; i < 10; ++i) {
                double r = (i % 2) ? 0.21 : 0.5;
                double a = -kPi / 2 + i * kPi / 5;
                double x = r * std::cos(a), y = r * std::sin(a) + 0.05;
                if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            break;
        case Glyph::Person: figure(cr, 0, -0.46, 0.88); break;
        case Glyph::Gift:
            roundedRect(cr, {-0.38, -0.06, 0.76, 0.5}, 0.06);
            roundedRect(cr, {-0.46, -0.24, 0.92, 0.18}, 0.05);
            line(cr, 0, -0.24, 0, 0.44);
            cairo_move_to(cr, 0, -0.24);
            cairo_curve_to(cr, -0.1, -0.5, -0.38, -0.44, -0.24, -0.28);
            cairo_move_to(cr, 0, -0.24);
            cairo_curve_to(cr, 0.1, -0.5, 0.38, -0.44, 0.24, -0.28);
            break;
        case Glyph::Flame:
            cairo_move_to(cr, 0.02, -0.5);
            cairo_curve_to(cr, 0.1, -0.22, 0.38, -0.14, 0.36, 0.14);
            cairo_curve_to(cr, 0.35, 0.36, 0.18, 0.48, 0, 0.48);
            cairo_curve_to(cr, -0.18, 0.48, -0.36, 0.36, -0.36, 0.14);
            cairo_curve_to(cr, -0.36, -0.04, -0.24, -0.12, -0.18, -0.24);
            cairo_curve_to(cr, -0.1, -0.12, -0.08, -0.06, -0.04, -0.08);
            cairo_curve_to(cr, 0.06, -0.2, 0.06, -0.36, 0.02, -0.5);
            cairo_close_path(cr);
            cairo_move_to(cr, 0, 0.48);
            cairo_curve_to(cr, -0.14, 0.42, -0.16, 0.24, 0, 0.08);
            cairo_curve_to(cr, 0.16, 0.24, 0.14, 0.42, 0, 0.48);
            break;
        case Glyph::Stack:
            roundedRect(cr, {-0.46, -0.14, 0.74, 0.58}, 0.08);
            line(cr, -0.32, -0.28, 0.42, -0.28);
            line(cr, 0.42, -0.28, 0.42, 0.3);
            line(cr, -0.18, -0.42, 0.5, -0.42);
            break;
        case Glyph::Clapper:
            roundedRect(cr, {-0.44, -0.08, 0.88, 0.5}, 0.06);
            cairo_save(cr);
            cairo_translate(cr, -0.44, -0.12);
            cairo_rotate(cr, -0.28);
            roundedRect(cr, {0, -0.16, 0.9, 0.16}, 0.03);
            line(cr, 0.26, -0.16, 0.16, 0);
            line(cr, 0.52, -0.16, 0.42, 0);
            line(cr, 0.78, -0.16, 0.68, 0);
            cairo_restore(cr);
            break;
        case Glyph::Mic:
            roundedRect(cr, {-0.15, -0.48, 0.3, 0.54}, 0.15);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -0.06, 0.3, 0, kPi);
            line(cr, 0, 0.24, 0, 0.44);
            line(cr, -0.18, 0.44, 0.18, 0.44);
            break;
        case Glyph::Note:
            cairo_save(cr);
            cairo_translate(cr, -0.24, 0.3);
            cairo_scale(cr, 1.3, 1);
            circle(cr, 0, 0, 0.12);
            cairo_restore(cr);
            cairo_save(cr);
            cairo_translate(cr, 0.3, 0.2);
            cairo_scale(cr, 1.3, 1);
            circle(cr, 0, 0, 0.12);
            cairo_restore(cr);
            line(cr, -0.1, 0.3, -0.1, -0.34);
            line(cr, 0.44, 0.2, 0.44, -0.44);
            line(cr, -0.1, -0.34, 0.44, -0.44);
            line(cr, -0.1, -0.18, 0.44, -0.28);
            break;
        case Glyph::Face:
            cairo_move_to(cr, -0.34, -0.12);
            cairo_line_to(cr, -0.36, -0.48);
            cairo_line_to(cr, -0.1, -0.3);
            cairo_move_to(cr, 0.34, -0.12);
            cairo_line_to(cr, 0.36, -0.48);
            cairo_line_to(cr, 0.1, -0.3);
            circle(cr, 0, 0.06, 0.4);
            line(cr, -0.16, 0.24, 0, 0.3);
            line(cr, 0, 0.3, 0.16, 0.24);
            break;
        case Glyph::Leaf:
            cairo_move_to(cr, -0.4, 0.42);
            cairo_curve_to(cr, -0.46, -0.16, -0.04, -0.44, 0.44, -0.44);
            cairo_curve_to(cr, 0.46, 0.04, 0.16, 0.44, -0.4, 0.42);
            cairo_close_path(cr);
            line(cr, -0.4, 0.42, 0.18, -0.16);
            break;
        case Glyph::Family:
            figure(cr, -0.16, -0.46, 0.88);
            figure(cr, 0.3, -0.06, 0.48);
            break;
        case Glyph::Clock:
            circle(cr, 0, 0, 0.44);
            line(cr, 0, 0, 0, -0.26);
            line(cr, 0, 0, 0.2, 0.12);
            break;
        case Glyph::Heart:
            cairo_move_to(cr, 0, 0.42);
            cairo_curve_to(cr, -0.2, 0.26, -0.5, 0.06, -0.48, -0.16);
            cairo_curve_to(cr, -0.46, -0.42, -0.1, -0.48, 0, -0.22);
            cairo_curve_to(cr, 0.1, -0.48, 0.46, -0.42, 0.48, -0.16);
            cairo_curve_to(cr, 0.5, 0.06, 0.2, 0.26, 0, 0.42);
            cairo_close_path(cr);
            break;
        case Glyph::Gear:
            circle(cr, 0, 0, 0.14);
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                line(cr, 0.3 * std::cos(a), 0.3 * std::sin(a), 0.46 * std::cos(a), 0.46 * std::sin(a));
            }
            circle(cr, 0, 0, 0.32);
            break;
        case Glyph::Close:
            line(cr, -0.3, -0.3, 0.3, 0.3);
            line(cr, 0.3, -0.3, -0.3, 0.3);
            break;
        case Glyph::Check:
            cairo_move_to(cr, -0.36, 0.02);
            cairo_line_to(cr, -0.1, 0.28);
            cairo_line_to(cr, 0.38, -0.26);
            break;
        case Glyph::ChevronLeft:
            cairo_move_to(cr, 0.14, -0.38);
            cairo_line_to(cr, -0.22, 0);
            cairo_line_to(cr, 0.14, 0.38);
            break;
        case Glyph::ChevronRight:
            cairo_move_to(cr, -0.14, -0.38);
            cairo_line_to(cr, 0.22, 0);
            cairo_line_to(cr, -0.14, 0.38);
            break;
        case Glyph::ChevronUp:
            cairo_move_to(cr, -0.38, 0.16);
            cairo_line_to(cr, 0, -0.2);
            cairo_line_to(cr, 0.38, 0.16);
            break;
        case Glyph::ChevronsRight:
            for (double dx : {-0.2, 0.16}) {
                cairo_move_to(cr, dx - 0.14, -0.34);
                cairo_line_to(cr, dx + 0.16, 0);
                cairo_line_to(cr, dx - 0.14, 0.34);
            }
            break;
        case Glyph::ThumbsUp:
            roundedRect(cr, {-0.46, -0.04, 0.18, 0.48}, 0.04);
            cairo_move_to(cr, -0.18, 0.44);
            cairo_line_to(cr, 0.26, 0.44);
            cairo_curve_to(cr, 0.36, 0.44, 0.4, 0.38, 0.42, 0.3);
            cairo_line_to(cr, 0.48, -0.02);
            cairo_curve_to(cr, 0.5, -0.12, 0.44, -0.18, 0.34, -0.18);
            cairo_line_to(cr, 0.08, -0.18);
            cairo_line_to(cr, 0.12, -0.34);
            cairo_curve_to(cr, 0.14, -0.5, -0.04, -0.54, -0.08, -0.42);
            cairo_line_to(cr, -0.18, -0.08);
            cairo_close_path(cr);
            break;
        case Glyph::Pencil:
            cairo_save(cr);
            cairo_rotate(cr, -kPi / 4);
            roundedRect(cr, {-0.28, -0.13, 0.72, 0.26}, 0.04);
            cairo_move_to(cr, -0.28, -0.13);
            cairo_line_to(cr, -0.5, 0);
            cairo_line_to(cr, -0.28, 0.13);
            line(cr, 0.26, -0.13, 0.26, 0.13);
            cairo_restore(cr);
            break;
        case Glyph::Trash:
            line(cr, -0.42, -0.3, 0.42, -0.3);
            cairo_move_to(cr, -0.14, -0.3);
            cairo_line_to(cr, -0.1, -0.44);
            cairo_line_to(cr, 0.1, -0.44);
            cairo_line_to(cr, 0.14, -0.3);
            cairo_move_to(cr, -0.32, -0.3);
            cairo_line_to(cr, -0.26, 0.44);
            cairo_line_to(cr, 0.26, 0.44);
            cairo_line_to(cr, 0.32, -0.3);
            line(cr, -0.08, -0.14, -0.08, 0.28);
            line(cr, 0.08, -0.14, 0.08, 0.28);
            break;
        case Glyph::LinkOut:
            cairo_move_to(cr, -0.04, -0.38);
            cairo_line_to(cr, -0.4, -0.38);
            cairo_line_to(cr, -0.4, 0.4);
            cairo_line_to(cr, 0.38, 0.4);
            cairo_line_to(cr, 0.38, 0.04);
            line(cr, -0.06, 0.06, 0.42, -0.42);
            cairo_move_to(cr, 0.12, -0.42);
            cairo_line_to(cr, 0.42, -0.42);
            cairo_line_to(cr, 0.42, -0.12);
            break;
        case Glyph::Swipe:
            line(cr, -0.46, 0, 0.46, 0);
            cairo_move_to(cr, -0.3, -0.16);
            cairo_line_to(cr, -0.46, 0);
            cairo_line_to(cr, -0.3, 0.16);
            cairo_move_to(cr, 0.3, -0.16);
            cairo_line_to(cr, 0.46, 0);
            cairo_line_to(cr, 0.3, 0.16);
            break;
    }
}

// Glyphs whose main shape reads better filled than outlined.
bool filledGlyph(Glyph g) { return g == Glyph::Play; }

void glyph(cairo_t* cr, Glyph g, double cx, double cy, double size, Rgb c, double alpha = 1) {
    if (g == Glyph::None) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    cairo_set_line_width(cr, 0.085);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    tracePath(cr, g);
    fill(cr, c, alpha);
    if (filledGlyph(g)) cairo_fill_preserve(cr);
    cairo_stroke(cr);
    if (g == Glyph::Tv) {  // the screen's small play mark
        playTriangle(cr, 0.03, 0.09, 0.26);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// -- Shared pieces ---------------------------------------------------------------------

// A surface panel: vertical gradient fill and a hairline border inside its box.
struct PanelStyle {
    Rgb top = kSurfaceHigh;
    Rgb bottom = kSurface;
    double alpha = 0.96;
    Rgb border = kLine;
    double borderAlpha = 0.7;
    double borderWidth = 2;
};

// A darker, sunken panel for fields.
const PanelStyle kInsetPanel{kBlack, kBlack, 0.28, kLine, 0.8, 2};

void panel(cairo_t* cr, Box b, double r, const PanelStyle& style = {}, unsigned corners = kAllCorners) {
    double half = style.borderWidth / 2;
    Box inner = b.inset(half);
    roundedRect(cr, inner, std::max(0.0, r - half), corners);
    linearFill(cr, b.y, b.y + b.h, style.top, style.bottom, style.alpha);
    cairo_fill_preserve(cr);
    fill(cr, style.border, style.borderAlpha);
    cairo_set_line_width(cr, style.borderWidth);
    cairo_stroke(cr);
}

// The two looks of every pressable picture: at rest and while pressed (or selected).
enum class State { Off, On };

// A pill-shaped button: an optional glyph followed by a label, centred as one group.
enum class ButtonKind { Primary, Secondary, Chrome };

void labelButton(cairo_t* cr, Box pill, Glyph g, const std::string& label, double textSize, ButtonKind kind,
                 State state) {
    bool on = state == State::On;
    double r = pill.h / 2;
    roundedRect(cr, pill.inset(1.5), r - 1.5);
    switch (kind) {
        case ButtonKind::Primary:
            linearFill(cr, pill.y, pill.y + pill.h, on ? kAccentDeep : mix(kAccent, kText, 0.12),
                       on ? mix(kAccentDeep, kBlack, 0.15) : kAccent);
            cairo_fill(cr);
            break;
        case ButtonKind::Secondary:
            fill(cr, on ? kSurfaceHigh : kText, on ? 1.0 : 0.06);
            cairo_fill_preserve(cr);
            fill(cr, on ? kAccent : kText, on ? 1.0 : 0.7);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
        case ButtonKind::Chrome:  // on the light steel-blue top bar
            fill(cr, on ? kAccent : kBackgroundTop, on ? 1.0 : 0.55);
            cairo_fill_preserve(cr);
            fill(cr, kText, on ? 0.0 : 0.28);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
    }
    TextStyle style{textSize};
    double glyphSize = g == Glyph::None ? 0 : textSize * 1.1;
    double gap = g == Glyph::None ? 0 : textSize * 0.3;
    double groupWidth = glyphSize + gap + textWidth(cr, label, style);
    double x = pill.cx() - groupWidth / 2;
    glyph(cr, g, x + glyphSize / 2, pill.cy(), glyphSize, kText);
    text(cr, label, x + glyphSize + gap + (groupWidth - glyphSize - gap) / 2, pill.cy(), style);
}

// A square or tall icon: optional disc or highlight behind a glyph with a short label.
enum class IconBack { None, Disc, Highlight };

struct IconFace {
    Glyph glyph;
    std::string label;
};

void glyphIcon(cairo_t* cr, double w, double h, const IconFace& icon, IconBack back, State state,
               double glyphSize, double labelSize) {
    bool on = state == State::On;
    Rgb ink = kText;
    if (back == IconBack::Disc) {
        double r = std::min(w, h) / 2 - 2;
        circle(cr, w / 2, h / 2, r);
        linearFill(cr, h / 2 - r, h / 2 + r, on ? mix(kAccent, kText, 0.15) : kSurfaceHigh,
                   on ? kAccentDeep : kSurface);
        cairo_fill_preserve(cr);
        fill(cr, on ? kText : kLine, on ? 0.5 : 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else if (back == IconBack::Highlight && on) {
        roundedRect(cr, Box{0, 0, w, h}.inset(6), 20);
        fill(cr, kAccent, 0.18);
        cairo_fill(cr);
        ink = kAccent;
    } else if (back == IconBack::Highlight) {
        ink = mix(kText, kMuted, 0.25);
    }
    bool labelled = !icon.label.empty();
    double gap = labelled ? labelSize * 0.35 : 0;
    double groupHeight = glyphSize + (labelled ? gap + labelSize : 0);
    double top = h / 2 - groupHeight / 2;
    glyph(cr, icon.glyph, w / 2, top + glyphSize / 2, glyphSize, ink);
    if (labelled) text(cr, icon.label, w / 2, top + glyphSize + gap + labelSize / 2, {labelSize, ink});
}

// A round badge carrying a channel: a coloured disc with a small caption and a big mark.
void logoDisc(cairo_t* cr, double w, double h, Rgb tone, const std::string& caption, const std::string& mark) {
    double r = std::min(w, h) / 2 - 3;
    circle(cr, w / 2, h / 2, r);
    linearFill(cr, h / 2 - r, h / 2 + r, mix(tone, kText, 0.25), mix(tone, kBlack, 0.25));
    cairo_fill(cr);
    circle(cr, w / 2, h / 2, r - 7);
    fill(cr, kText, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    text(cr, caption, w / 2, h / 2 - r * 0.42, {r * 0.26, kText, 0.9});
    text(cr, mark, w / 2, h / 2 + r * 0.14, {r * 0.78, kText});
}

// The brand mark: a rounded TV screen with two short antenna strokes and a small play
// triangle inside, in the accent unless told otherwise; `s` is the screen's width.
void brandMark(cairo_t* cr, double cx, double cy, double s, double alpha = 1, Rgb ink = kAccent) {
    double sw = s, sh = s * 0.72, stroke = s * 0.065;
    Box screen{cx - sw / 2, cy - sh / 2 + s * 0.08, sw, sh};
    roundedRect(cr, screen.inset(stroke / 2), s * 0.16);
    fill(cr, kSurfaceHigh, 0.55 * alpha);
    cairo_fill_preserve(cr);
    fill(cr, ink, alpha);
    cairo_set_line_width(cr, stroke);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, cx - s * 0.07, screen.y - stroke * 0.2, cx - s * 0.2, screen.y - s * 0.2);
    line(cr, cx + s * 0.07, screen.y - stroke * 0.2, cx + s * 0.2, screen.y - s * 0.2);
    cairo_stroke(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    playTriangle(cr, cx + s * 0.02, screen.cy(), s * 0.22);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
}

// The full-window backdrop every screen shares.
void backdrop(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    linearFill(cr, 0, h, kBackgroundTop, kBackgroundBottom);
    cairo_fill(cr);
}

// A nine-slice panel for ".9.png" files. Layout files cut a source rectangle of
// (3, 3, w - 4, h - 4) out of such a picture, so the panel is drawn exactly there and the
// cut-away border stays transparent. Layout insets are given 2 points further in than
// the corners they keep: for the 52-point pictures below (visible 48, corners 16 plus the
// border) write CapInsetsX = CapInsetsY = 20 and CapInsetsW = CapInsetsH = 12.
void ninePatch(cairo_t* cr, double w, double h, double radius, const PanelStyle& style) {
    panel(cr, {3, 3, w - 4, h - 4}, radius, style);
}

// -- Pictures --------------------------------------------------------------------------

using Draw = std::function<void(cairo_t*, double w, double h)>;

struct Picture {
    std::string file;
    int width, height;
    bool opaque;  // written without an alpha channel
    Draw draw;
};

void splash(cairo_t* cr, double w, double h) {
    backdrop(cr, w, h);
    glow(cr, w / 2, 470, 300, kAccent, 0.28);
    brandMark(cr, w / 2, 470, 230);
    text(cr, "Vexo", w / 2, 660, {92});
    text(cr, "直播 · 隨選影音", w / 2, 745, {34, kMuted, 1, false});
}

// Background of the content views: the backdrop with the mark faintly in the middle.
void contentBackground(cairo_t* cr, double w, double h) {
    backdrop(cr, w, h);
    glow(cr, w / 2, h * 0.42, 420, kSurfaceHigh, 0.5);
    brandMark(cr, w / 2, h / 2, 200, 0.1, kMuted);
}

// Background of the live view: a lit stage where the channel carousel turns (its centre
// is 20 % below the top, an ellipse of 480 x 260), then the programme list below.
void liveBackground(cairo_t* cr, double w, double h) {
    backdrop(cr, w, h);
    double cy = h * 0.2;
    glow(cr, w / 2, cy + 40, 360, kSurfaceHigh, 0.8, 0.7);
    glow(cr, w / 2, cy + 150, 260, kAccent, 0.16, 0.35);
    cairo_save(cr);
    cairo_translate(cr, w / 2, cy);
    cairo_scale(cr, 1, 130.0 / 240.0);
    circle(cr, 0, 0, 240);
    cairo_restore(cr);
    fill(cr, kLine, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A dimmed full-window sheet with hints: `marks` draws the rings and arrows, each line of
// text sits on its own opaque pill centred at its height (the app's text shows under the
// sheet), and a footer says how to leave.
struct HintLine {
    std::string text;
    double y;
};

// A caption on a pill of the surface colour with an accent hairline, wide enough for the
// text and never wider than the sheet.
void hintCaption(cairo_t* cr, double w, const std::string& s, double cy, const TextStyle& style) {
    double padX = style.size * 0.9, padY = style.size * 0.45;
    double tw = std::min(textWidth(cr, s, style), w - 2 * padX - 24);
    double ph = style.size + 2 * padY;
    panel(cr, {w / 2 - tw / 2 - padX, cy - ph / 2, tw + 2 * padX, ph}, ph / 2,
          {kSurfaceHigh, kSurface, 1, kAccent, 0.85, 2});
    text(cr, s, w / 2, cy, style);
}

void instructionSheet(cairo_t* cr, double w, double h, const std::vector<HintLine>& lines, double footerY,
                      const std::function<void(cairo_t*)>& marks) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, kBackgroundBottom, 0.72);
    cairo_fill(cr);
    marks(cr);
    for (const HintLine& l : lines) hintCaption(cr, w, l.text, l.y, {32});
    hintCaption(cr, w, "輕觸畫面開始使用", footerY, {24, kMuted, 1, false});
}

void dashed(cairo_t* cr) {
    double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    fill(cr, kAccent, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A dashed ring marking a place to tap.
void tapRing(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    dashed(cr);
    circle(cr, cx, cy, r * 0.22);
    fill(cr, kAccent, 0.8);
    cairo_fill(cr);
}

// An accent arrow from (x0, y0) to its head at (x1, y1).
void pointer(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double a = std::atan2(y1 - y0, x1 - x0), head = 18;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fill(cr, kAccent, 0.95);
    cairo_set_line_width(cr, 5);
    line(cr, x0, y0, x1, y1);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x1 - head * std::cos(a - 0.5), y1 - head * std::sin(a - 0.5));
    cairo_line_to(cr, x1 - head * std::cos(a + 0.5), y1 - head * std::sin(a + 0.5));
    cairo_close_path(cr);
    cairo_fill(cr);
}

void instructionLive(cairo_t* cr, double w, double h) {
    // The carousel turns around a centre 20 % below the top with the front ball 130 lower;
    // the menu button (120 wide) sits in the lower-left corner. The captions take the
    // free band above the carousel, the gap under the front ball and the room above the
    // bottom bar; every ring stays inside the window.
    double centre = h * 0.2, front = centre + 130;
    double button = 60, buttonY = h - 60;
    instructionSheet(cr, w, h,
                     {{"左右滑動切換頻道", 44}, {"點一下頻道球開始觀看", front + 138},
                      {"點左下角按鈕打開選單", h - 250}},
                     h - 450, [&](cairo_t* c) {
                         glyph(c, Glyph::Swipe, w / 2, centre - 60, 200, kAccent);
                         tapRing(c, w / 2, front, 100);
                         tapRing(c, button, buttonY, button - 2);
                         pointer(c, w / 2 - 120, h - 222, button + 48, buttonY - 62);
                     });
}

void instructionMenu(cairo_t* cr, double w, double h) {
    // The first poster of the station list, and the station menu along the bottom bar.
    instructionSheet(cr, w, h,
                     {{"點選海報觀看影片", 380}, {"上下滑動瀏覽更多", 680}, {"從下方選單切換分類", h - 290}},
                     h - 200, [&](cairo_t* c) {
                         tapRing(c, 108, 158, 90);
                         cairo_save(c);
                         cairo_translate(c, w / 2, 560);
                         cairo_rotate(c, kPi / 2);
                         glyph(c, Glyph::Swipe, 0, 0, 180, kAccent);
                         cairo_restore(c);
                         roundedRect(c, {128, h - 112, 480, 104}, 24);
                         dashed(c);
                     });
}

// The busy indicator: an arc with a fading tail and a bright head, turned by the engine.
void loadingSpinner(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = w / 2 - 12;
    circle(cr, cx, cy, r);
    fill(cr, kText, 0.12);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    const int steps = 60;
    const double sweep = 1.6 * kPi;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int i = 0; i < steps; ++i) {
        double t = double(i) / steps;
        double a0 = -kPi / 2 + t * sweep, a1 = -kPi / 2 + (t + 1.0 / steps) * sweep + 0.01;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        fill(cr, mix(kLine, kAccent, t), t * t);
        cairo_stroke(cr);
    }
    double head = -kPi / 2 + sweep;
    circle(cr, cx + r * std::cos(head), cy + r * std::sin(head), 7);
    fill(cr, kAccent);
    cairo_fill(cr);
}

// The bottom bar behind the menu: a dark strip with an accent hairline on top.
void bottomBar(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    linearFill(cr, 0, h, kSurface, kBackgroundBottom, 0.94);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, kAccent.r, kAccent.g, kAccent.b, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, kLine.r, kLine.g, kLine.b, 0.4);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The round main button in the corner; the section face is drawn on it separately.
void mainButton(cairo_t* cr, double w, double h, State state) {
    bool on = state == State::On;
    double r = w / 2 - 4;
    glow(cr, w / 2, h / 2, w / 2, on ? kAccent : kBlack, on ? 0.45 : 0.35);
    circle(cr, w / 2, h / 2, r);
    linearFill(cr, h / 2 - r, h / 2 + r, on ? mix(kAccent, kText, 0.1) : kSurfaceHigh, on ? kAccentDeep : kSurface);
    cairo_fill(cr);
    circle(cr, w / 2, h / 2, r - 3);
    fill(cr, on ? kText : kAccent, on ? 0.7 : 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// The quarter ring that opens around the main button and carries the five area icons. The
// icons sit on a quarter circle of the ring's width pulled back by three quarters of an
// icon's width; at 92 points the two closest (15.5 degrees apart) still keep a gap.
constexpr int kRingSize = 440, kRingIconSize = 92;

void iconRing(cairo_t* cr, double w, double h) {
    double ox = 0, oy = h;  // the window corner
    double track = w - 0.75 * kRingIconSize;
    // A solid quarter disc out to the ring's edge: nothing of the screen behind shows
    // through it or around the main button in its corner.
    double outer = w - 4, inner = track - kRingIconSize / 2.0 - 40;
    cairo_new_path(cr);
    cairo_move_to(cr, ox, oy);
    cairo_arc(cr, ox, oy, outer, -kPi / 2, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(ox, oy, inner, ox, oy, outer);
    cairo_pattern_add_color_stop_rgb(p, 0, kSurface.r, kSurface.g, kSurface.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kSurfaceHigh.r, kSurfaceHigh.g, kSurfaceHigh.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, ox, oy, outer, -kPi / 2, 0);
    fill(cr, kAccent, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, ox, oy, track, -kPi / 2, 0);
    fill(cr, kLine, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The menu panels share one vertical profile so the body and its end cap join seamlessly:
// a band from y 14 to 106 of the 120-high bar.
constexpr double kBandTop = 14, kBandHeight = 92;

void bandFill(cairo_t* cr) { linearFill(cr, kBandTop, kBandTop + kBandHeight, kSurfaceHigh, kSurface); }

// The stretchable body of a menu panel: uniform along x, so any width looks the same.
void menuPanelBody(cairo_t* cr, double w, double) {
    cairo_rectangle(cr, 0, kBandTop, w, kBandHeight);
    bandFill(cr);
    cairo_fill(cr);
    fill(cr, kLine, 0.8);
    cairo_rectangle(cr, 0, kBandTop, w, 2);
    cairo_rectangle(cr, 0, kBandTop + kBandHeight - 2, w, 2);
    cairo_fill(cr);
}

// The rounded right end of a menu panel.
void menuPanelCap(cairo_t* cr, double w, double) {
    double r = kBandHeight / 2;
    Box band{-r, kBandTop, w + r, kBandHeight};
    roundedRect(cr, band.inset(1), r - 1, kTopRight | kBottomRight);
    bandFill(cr);
    cairo_fill_preserve(cr);
    fill(cr, kLine, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void ballFrame(cairo_t* cr, double w, double h, State state) {
    bool on = state == State::On;
    double r = w / 2 - 8;
    glow(cr, w / 2, h / 2, w / 2, on ? kAccent : kBlack, on ? 0.55 : 0.4);
    circle(cr, w / 2, h / 2, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.38, h * 0.3, 0, w / 2, h / 2, r);
    Rgb lit = on ? mix(kSurfaceHigh, kAccent, 0.25) : mix(kSurfaceHigh, kText, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kSurface.r, kSurface.g, kSurface.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    circle(cr, w / 2, h / 2, r - (on ? 3 : 1.5));
    fill(cr, on ? kAccent : kLine, on ? 1 : 0.9);
    cairo_set_line_width(cr, on ? 6 : 3);
    cairo_stroke(cr);
}

// The poster placeholder: a tile in the surface colours with the mark; its lowest strip
// is left plain because the caption bar covers it.
void posterPlaceholder(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    linearFill(cr, 0, h, kSurfaceHigh, kSurface);
    cairo_fill(cr);
    glow(cr, w * 0.3, h * 0.2, w * 0.9, kText, 0.06);
    double s = w * 0.42;
    brandMark(cr, w / 2, h * 0.4, s, 0.5, kMuted);
    text(cr, "Vexo", w / 2, h * 0.4 + s * 0.75, {w * 0.1, kMuted, 0.5});
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    fill(cr, kLine, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void playButton(cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, w / 2 - 3);
    fill(cr, kBlack, 0.45);
    cairo_fill_preserve(cr);
    fill(cr, kText, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    playTriangle(cr, w / 2 + w * 0.04, h / 2, w * 0.36);
    fill(cr, kAccent);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The selection mark of a poster in edit mode: an empty ring, or an accent disc with a cross.
void selectMark(cairo_t* cr, double w, double h, State state) {
    bool on = state == State::On;
    circle(cr, w / 2, h / 2, w / 2 - 3);
    fill(cr, on ? kAccent : kBlack, on ? 1 : 0.35);
    cairo_fill_preserve(cr);
    fill(cr, kText, 0.95);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    if (on) glyph(cr, Glyph::Close, w / 2, h / 2, w * 0.5, kText);
}

void closeIcon(cairo_t* cr, double w, double h, State state) {
    bool on = state == State::On;
    circle(cr, w / 2, h / 2, w * 0.36);
    fill(cr, on ? kAccent : kBackgroundTop, on ? 1 : 0.45);
    cairo_fill(cr);
    glyph(cr, Glyph::Close, w / 2, h / 2, w * 0.42, kText);
}

// Separator lines: flat so they stretch to any length.
void rule(cairo_t* cr, double w, double h, Rgb c, double alpha) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, c, alpha);
    cairo_fill(cr);
}

// Settings rows and panels: one frame with some corners rounded; a part that joins
// another leaves the joined edge open by running its panel past the picture's edge.
void settingFrame(cairo_t* cr, double w, double h, unsigned corners, bool openTop, bool openBottom,
                  bool header = false) {
    const double r = 18, overhang = r + 4;
    Box b{0, openTop ? -overhang : 0, w, h + (openTop ? overhang : 0) + (openBottom ? overhang : 0)};
    PanelStyle style{header ? mix(kSurfaceHigh, kText, 0.06) : kSurface, header ? kSurfaceHigh : kSurface, 0.94,
                     kLine, 0.75, 2};
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    panel(cr, b, r, style, corners);
    cairo_restore(cr);
}

void settingRowDivider(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 24, h - 1.5, w - 48, 1.5);
    fill(cr, kLine, 0.6);
    cairo_fill(cr);
}

void toggleSwitch(cairo_t* cr, double w, double h, State state) {
    bool on = state == State::On;
    Box track{2, 2, w - 4, h - 4};
    roundedRect(cr, track, track.h / 2);
    fill(cr, on ? kAccent : kSurfaceHigh);
    cairo_fill_preserve(cr);
    fill(cr, on ? kAccent : kLine);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    double kr = track.h / 2 - 4;
    double kx = on ? track.x + track.w - kr - 4 : track.x + kr + 4;
    circle(cr, kx, h / 2 + 1, kr);
    fill(cr, kBlack, 0.25);
    cairo_fill(cr);
    circle(cr, kx, h / 2, kr);
    fill(cr, kText);
    cairo_fill(cr);
}

// The box around the account and password fields: two rows with a divider.
void credentialFrame(cairo_t* cr, double w, double h) {
    panel(cr, {0, 0, w, h}, 16, kInsetPanel);
    cairo_rectangle(cr, 16, h / 2 - 1, w - 32, 2);
    fill(cr, kLine, 0.6);
    cairo_fill(cr);
}

void inputField(cairo_t* cr, double w, double h) {
    roundedRect(cr, {1, 1, w - 2, h - 2}, 12);
    fill(cr, kText, 0.05);
    cairo_fill(cr);
}

// -- The table of pictures ---------------------------------------------------------------

// The at-rest and the pressed look of one drawing, under their two file names.
void addPair(std::vector<Picture>& out, const std::string& offName, const std::string& onName, int w, int h,
             const std::function<void(cairo_t*, double, double, State)>& draw) {
    out.push_back({offName, w, h, false, [draw](cairo_t* cr, double pw, double ph) { draw(cr, pw, ph, State::Off); }});
    out.push_back({onName, w, h, false, [draw](cairo_t* cr, double pw, double ph) { draw(cr, pw, ph, State::On); }});
}

// The five areas: ring icons "icon_N-off/on.png" and the faces of the main button.
struct Area {
    int ringIndex;
    const char* faceFile;
    IconFace icon;
};
const Area kAreas[] = {
    {1, "icon_live.png", {Glyph::Tv, "直播"}},
    {2, "icon_channel.png", {Glyph::Film, "影音"}},
    {3, "icon_event.png", {Glyph::Star, "活動"}},
    {4, "icon_personalized.png", {Glyph::Person, "個人"}},
    {5, "icon_free.png", {Glyph::Gift, "免費"}},
};

// Menu cells: the eight station sections and the three personal sub-views.
struct MenuIcon {
    int index;  // "icon_NN-off.png"
    IconFace icon;
};
const MenuIcon kMenuIcons[] = {
    {1, {Glyph::Gear, "設定"}},    {2, {Glyph::Heart, "收藏"}},  {3, {Glyph::Clock, "紀錄"}},
    {4, {Glyph::Leaf, "生活"}},    {5, {Glyph::Face, "動漫"}},   {6, {Glyph::Note, "音樂"}},
    {7, {Glyph::Mic, "綜藝"}},     {8, {Glyph::Clapper, "電影"}}, {9, {Glyph::Stack, "戲劇"}},
    {10, {Glyph::Family, "親子"}}, {11, {Glyph::Flame, "熱門"}},
};

// Built-in channel logos, by channel code: each shows its channel's number.
struct Logo {
    const char* channelCode;
    int index;  // "logo_NN-off.png"
};
const Logo kLogos[] = {
    {"ch000001", 12}, {"ch000002", 3},  {"ch000003", 2},  {"ch000004", 4},  {"ch000006", 10},
    {"ch000007", 5},  {"ch000008", 7},  {"ch000009", 8},  {"ch000010", 6},  {"ch000013", 9},
    {"ch000014", 1},  {"ch000015", 13}, {"ch000016", 14}, {"ch000017", 15},
};

// Labelled buttons: top-bar buttons, the pop-up box's buttons and the settings buttons.
struct ButtonEntry {
    const char* offFile;
    const char* onFile;
    int width, height;
    Glyph glyph;
    const char* label;
    ButtonKind kind;
};
const ButtonEntry kButtons[] = {
    {"Back btn_off.png", "Back btn_on.png", 120, 88, Glyph::ChevronLeft, "返回", ButtonKind::Chrome},
    {"Thumbs btn_off.png", "Thumbs btn_on.png", 120, 88, Glyph::ThumbsUp, "分享", ButtonKind::Chrome},
    {"Edit btn_off.png", "Edit btn_on.png", 120, 88, Glyph::Pencil, "編輯", ButtonKind::Chrome},
    {"Delete btn_off.png", "Delete btn_on.png", 120, 88, Glyph::Trash, "刪除", ButtonKind::Chrome},
    {"Confirm btn_off.png", "Confirm btn_on.png", 200, 76, Glyph::Check, "確定", ButtonKind::Primary},
    {"Cancel btn_off.png", "Cancel btn_on.png", 200, 76, Glyph::Close, "取消", ButtonKind::Secondary},
    {"setting_btnlogin_off.png", "setting_btnlogin_on.png", 260, 80, Glyph::None, "登入", ButtonKind::Primary},
    {"setting_btnregister_off.png", "setting_btnregister_on.png", 260, 80, Glyph::None, "註冊",
     ButtonKind::Secondary},
    {"setting_btnforget_off.png", "setting_btnforget_on.png", 260, 80, Glyph::None, "忘記密碼",
     ButtonKind::Secondary},
    {"setting_btnlogout_off.png", "setting_btnlogout_on.png", 260, 80, Glyph::None, "登出", ButtonKind::Primary},
};

// Small accessories drawn as a lone glyph.
struct Accessory {
    const char* file;
    int width, height;
    Glyph glyph;
    double glyphSize;
    Rgb color;
};
const Accessory kAccessories[] = {
    {"Channels-3.png", 20, 36, Glyph::ChevronsRight, 30, kAccent},
    {"Channels-4.png", 20, 36, Glyph::ChevronRight, 30, kMuted},
    {"setting_arrow.png", 24, 40, Glyph::ChevronRight, 30, kMuted},
    {"setting_arrow_r.png", 40, 40, Glyph::LinkOut, 30, kMuted},
    {"setting_arrow_t.png", 40, 24, Glyph::ChevronUp, 30, kAccent},
};

// Nine-slice pictures for layout files (the ".9.png" convention above).
struct NinePatchEntry {
    const char* file;
    PanelStyle style;
};
const NinePatchEntry kNinePatches[] = {
    {"panel.9.png", {}},
    {"button_off.9.png", {mix(kAccent, kText, 0.12), kAccent, 1, kAccent, 0, 2}},
    {"button_on.9.png", {kAccentDeep, mix(kAccentDeep, kBlack, 0.15), 1, kAccentDeep, 0, 2}},
    {"field.9.png", kInsetPanel},
};

std::vector<Picture> pictures() {
    std::vector<Picture> out;
    auto add = [&](const std::string& file, int w, int h, Draw draw, bool opaque = false) {
        out.push_back({file, w, h, opaque, std::move(draw)});
    };

    // Full-window pictures.
    add("open_iPhone5.png", 640, 1136, splash, true);
    add("TV logo.png", 640, 1136, contentBackground, true);
    add("Background color.png", 640, 1136, liveBackground, true);
    add("instroction_live.png", 640, 1136, instructionLive);
    add("instroction_menu.png", 640, 1136, instructionMenu);
    add("images-01.png", 120, 120, loadingSpinner);

    // The bottom menu.
    add("Below Base.png", 640, 120, bottomBar);
    addPair(out, "Circular frame_off base.png", "Circular frame_on base.png", 120, 120, mainButton);
    add("btn masks.png", kRingSize, kRingSize, iconRing);
    add("Channels-1.png", 580, 120, menuPanelBody);
    add("Channels-2.png", 60, 120, menuPanelCap);
    for (const Area& a : kAreas) {
        std::string stem = "icon_" + std::to_string(a.ringIndex);
        IconFace icon = a.icon;
        addPair(out, stem + "-off.png", stem + "-on.png", kRingIconSize, kRingIconSize,
                [icon](cairo_t* cr, double w, double h, State s) {
                    glyphIcon(cr, w, h, icon, IconBack::Disc, s, 36, 18);
                });
        add(a.faceFile, 120, 120, [icon](cairo_t* cr, double w, double h) {
            glyphIcon(cr, w, h, icon, IconBack::None, State::Off, 42, 20);
        });
    }
    for (const MenuIcon& m : kMenuIcons) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "icon_%02d", m.index);
        IconFace icon = m.icon;
        addPair(out, std::string(stem) + "-off.png", std::string(stem) + "-on.png", 100, 120,
                [icon](cairo_t* cr, double w, double h, State s) {
                    glyphIcon(cr, w, h, icon, IconBack::Highlight, s, 44, 22);
                });
    }

    // The live view's carousel.
    addPair(out, "off.png", "on.png", 180, 180, ballFrame);
    // Logo tones run in channel order from teal through blue and violet to the coral end
    // of the wheel, so the carousel reads as one family.
    const size_t logoCount = sizeof kLogos / sizeof kLogos[0];
    for (size_t i = 0; i < logoCount; ++i) {
        const Logo& l = kLogos[i];
        char file[24];
        std::snprintf(file, sizeof file, "logo_%02d-off.png", l.index);
        std::string number = std::string(l.channelCode).substr(6);
        Rgb tone = hue(185 + 180.0 * i / (logoCount - 1));
        add(file, 130, 130, [tone, number](cairo_t* cr, double w, double h) {
            logoDisc(cr, w, h, tone, "CH", number);
        });
    }

    // Catalogue tiles.
    add("watermark.png", 208, 312, posterPlaceholder);
    add("watermark_big.png", 312, 468, posterPlaceholder);
    add("Play Button.png", 88, 88, playButton);
    addPair(out, "X btns OFF.png", "X btns ON.png", 88, 88, selectMark);

    // Buttons and the pop-up box.
    for (const ButtonEntry& b : kButtons) {
        ButtonEntry entry = b;
        addPair(out, b.offFile, b.onFile, b.width, b.height, [entry](cairo_t* cr, double w, double h, State s) {
            double pillHeight = std::min(h - 12, 64.0);
            Box pill{6, (h - pillHeight) / 2, w - 12, pillHeight};
            double size = entry.kind == ButtonKind::Chrome ? 24 : 30;
            labelButton(cr, pill, entry.glyph, entry.label, size, entry.kind, s);
        });
    }
    addPair(out, "close icon_off.png", "close icon_on.png", 72, 72, closeIcon);
    add("line.png", 32, 2, [](cairo_t* cr, double w, double h) { rule(cr, w, h, kMuted, 0.7); });

    // Settings.
    add("setting_frame_single.png", 600, 96, [](cairo_t* cr, double w, double h) {
        settingFrame(cr, w, h, kAllCorners, false, false);
    });
    add("setting_frame_top.png", 600, 96, [](cairo_t* cr, double w, double h) {
        settingFrame(cr, w, h, kTopCorners, false, true);
        settingRowDivider(cr, w, h);
    });
    add("setting_frame_bottom.png", 600, 96, [](cairo_t* cr, double w, double h) {
        settingFrame(cr, w, h, kBottomCorners, true, false);
    });
    add("setting_combineframe_top.png", 600, 96, [](cairo_t* cr, double w, double h) {
        settingFrame(cr, w, h, kTopCorners, false, true, true);
        settingRowDivider(cr, w, h);
    });
    add("setting_combineframe_middle.png", 600, 8, [](cairo_t* cr, double w, double h) {
        settingFrame(cr, w, h, 0, true, true);
    });
    add("setting_combineframe_bottom.png", 600, 32, [](cairo_t* cr, double w, double h) {
        settingFrame(cr, w, h, kBottomCorners, true, false);
    });
    add("setting_frame_account&password.png", 560, 184, credentialFrame);
    add("setting_frame_null.png", 520, 80, inputField);
    add("setting_divideline.png", 560, 2, [](cairo_t* cr, double w, double h) { rule(cr, w, h, kLine, 0.8); });
    addPair(out, "setting_btn_off.png", "setting_btn_on.png", 100, 56, toggleSwitch);

    for (const Accessory& a : kAccessories) {
        Accessory entry = a;
        add(a.file, a.width, a.height, [entry](cairo_t* cr, double w, double h) {
            glyph(cr, entry.glyph, w / 2, h / 2, entry.glyphSize, entry.color);
        });
    }
    for (const NinePatchEntry& n : kNinePatches) {
        PanelStyle style = n.style;
        add(n.file, 52, 52, [style](cairo_t* cr, double w, double h) { ninePatch(cr, w, h, 16, style); });
    }
    return out;
}

cairo_surface_t* render(const Picture& p) {
    cairo_surface_t* surface =
        cairo_image_surface_create(p.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    p.draw(cr, p.width, p.height);
    bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (drawn) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

bool write(const std::string& dir, const Picture& p) {
    cairo_surface_t* surface = render(p);
    std::string path = dir + "/" + p.file;
    bool ok = surface && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (surface) cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "cannot draw or write %s\n", path.c_str());
    return ok;
}

// A review sheet: pictures fitted into equal cells on a mid-grey field (small ones
// magnified up to twice), each named below its cell.
bool writeSheet(const std::string& path, const std::vector<Picture>& all) {
    const double cell = 300, caption = 24;
    const int columns = 4;
    int rows = (static_cast<int>(all.size()) + columns - 1) / columns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(columns * cell), int(rows * (cell + caption)));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
    cairo_paint(cr);
    for (size_t i = 0; i < all.size(); ++i) {
        double x = (i % columns) * cell, y = (i / columns) * (cell + caption);
        const Picture& p = all[i];
        if (cairo_surface_t* picture = render(p)) {
            double scale = std::min({2.0, (cell - 8) / p.width, (cell - 8) / p.height});
            cairo_save(cr);
            cairo_translate(cr, x + (cell - p.width * scale) / 2, y + (cell - p.height * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(picture);
        }
        text(cr, p.file, x + cell / 2, y + cell + caption / 2 - 4, {14, kText, 1, false});
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Picture> all = pictures();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Picture& p : all) std::printf("%s\t%d\t%d\n", p.file.c_str(), p.width, p.height);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--sheet") == 0) {
        // Pages of four rows keep each sheet a readable size: FILE-1.png, FILE-2.png ...
        std::string stem = argv[2];
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
        bool ok = true;
        for (size_t first = 0, page = 1; first < all.size(); first += 16, ++page) {
            std::vector<Picture> part(all.begin() + first, all.begin() + std::min(all.size(), first + 16));
            ok = writeSheet(stem + "-" + std::to_string(page) + ".png", part) && ok;
        }
        return ok ? 0 : 1;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: vexo-assets OUTDIR | --list | --sheet FILE.png\n");
        return 2;
    }
    bool ok = true;
    for (const Picture& p : all) ok = write(argv[1], p) && ok;
    return ok ? 0 : 1;
}
