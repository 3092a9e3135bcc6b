// Draws the application's pictures with one look: deep blue-violet surfaces, a coral
// accent, rounded corners and clear glyphs. Run `vexo-assets Resources/Vexo640x1136` and
// commit the result.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

struct Rgb {
    double r, g, b;
};

constexpr Rgb kBackgroundTop{0.09, 0.10, 0.22};
constexpr Rgb kBackgroundBottom{0.03, 0.03, 0.08};
constexpr Rgb kAccent{1.00, 0.42, 0.36};
constexpr Rgb kText{0.96, 0.96, 0.98};

void fill(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Centred text of `size` pixels in the box (x, y, w, h).
void text(cairo_t* cr, const std::string& s, double x, double y, double w, double h, double size, Rgb c,
          bool bold = true) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "Sans Bold" : "Sans");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, s.c_str(), -1);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    fill(cr, c);
    cairo_move_to(cr, x + (w - tw) / 2, y + (h - th) / 2);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

bool picture(const std::string& dir, const std::string& name, int w, int h, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    std::string path = dir + "/" + name;
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

void verticalGradient(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void splash(cairo_t* cr) {
    const int w = 640, h = 1136;
    verticalGradient(cr, w, h, kBackgroundTop, kBackgroundBottom);
    // A soft glow behind the mark.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2.0, 470, 10, w / 2.0, 470, 300);
    cairo_pattern_add_color_stop_rgba(glow, 0, kAccent.r, kAccent.g, kAccent.b, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r, kAccent.g, kAccent.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // The mark: a rounded screen with a play triangle.
    roundedRect(cr, w / 2.0 - 110, 360, 220, 200, 36);
    fill(cr, kAccent);
    cairo_fill(cr);
    cairo_move_to(cr, w / 2.0 - 30, 410);
    cairo_line_to(cr, w / 2.0 + 50, 460);
    cairo_line_to(cr, w / 2.0 - 30, 510);
    cairo_close_path(cr);
    fill(cr, kText);
    cairo_fill(cr);
    text(cr, "Vexo", 0, 590, w, 110, 96, kText);
    text(cr, "直播 · 隨選影音", 0, 700, w, 60, 36, {0.75, 0.76, 0.86}, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexo-assets OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = picture(dir, "open_iPhone5.png", 640, 1136, splash);
    return ok ? 0 : 1;
}
