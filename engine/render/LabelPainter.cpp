#include "engine/render/LabelPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/render/FontMap.h"

namespace stage {

namespace {

// Points per stroke width: a stroke of width w shows w points of outline outside the
// glyph, as the fill is drawn over the inner half of the pen.
constexpr double kPenPerStroke = 2.0;

PangoAlignment pangoAlignment(TextHAlignment a) {
    switch (a) {
        case TextHAlignment::Center: return PANGO_ALIGN_CENTER;
        case TextHAlignment::Right: return PANGO_ALIGN_RIGHT;
        case TextHAlignment::Left: break;
    }
    return PANGO_ALIGN_LEFT;
}

// Three passes of a box blur approximate a gaussian; `radius` in pixels.
void blurA8(unsigned char* data, int width, int height, int stride, double radius) {
    int box = std::max(1, int(std::lround(radius / 3.0)));
    std::vector<unsigned char> line(std::size_t(std::max(width, height)));
    auto pass = [&](unsigned char* start, int count, int step) {
        for (int i = 0; i < count; ++i) line[std::size_t(i)] = start[std::ptrdiff_t(i) * step];
        int window = 2 * box + 1;
        int sum = 0;
        for (int i = -box; i <= box; ++i) sum += (i >= 0 && i < count) ? line[std::size_t(i)] : 0;
        for (int i = 0; i < count; ++i) {
            start[std::ptrdiff_t(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
            int out = i - box, in = i + box + 1;
            if (out >= 0) sum -= line[std::size_t(out)];
            if (in < count) sum += line[std::size_t(in)];
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < height; ++y) pass(data + std::size_t(y) * stride, width, 1);
        for (int x = 0; x < width; ++x) pass(data + x, height, stride);
    }
}

double quantised(double scale) { return std::max(1.0 / 64, std::round(scale * 64) / 64); }

}  // namespace

// Where and how a label lands on the canvas: its scale and colour, and where its origin
// falls inside a pixel. A picture of the label made for one placement serves every
// placement that differs from it by whole pixels.
struct LabelPlacement {
    double scaleX = 0, scaleY = 0;
    double phaseX = 0, phaseY = 0;
    Color3B color;
    std::uint8_t opacity = 0;
    bool operator==(const LabelPlacement& o) const {
        return scaleX == o.scaleX && scaleY == o.scaleY && phaseX == o.phaseX && phaseY == o.phaseY &&
               color == o.color && opacity == o.opacity;
    }
};

// What is kept in a label's layout cache: the layout of one version, the shadow mask last
// drawn for it, and the label as last drawn, as a picture.
struct LabelPainter::Entry {
    std::uint64_t version = 0;
    PangoLayout* layout = nullptr;
    // In layout space: points from the top-left of the first line, y down.
    PangoRectangle ink{}, logical{};

    cairo_surface_t* shadowMask = nullptr;
    double maskScaleX = 0, maskScaleY = 0;
    double maskOriginX = 0, maskOriginY = 0;  // layout-space corner of the mask

    // The label drawn for `placement`, its top-left `pictureX`, `pictureY` pixels from
    // the pixel of its origin; `placed` is the placement asked for last.
    cairo_surface_t* picture = nullptr;
    LabelPlacement placement, placed;
    bool hasPlaced = false;
    int pictureX = 0, pictureY = 0;
    std::shared_ptr<std::size_t> pictureBytes;  // the painter's count, less this picture when it goes

    void dropPicture() {
        if (!picture) return;
        *pictureBytes -= std::size_t(cairo_image_surface_get_stride(picture)) * cairo_image_surface_get_height(picture);
        cairo_surface_destroy(picture);
        picture = nullptr;
    }

    ~Entry() {
        dropPicture();
        if (shadowMask) cairo_surface_destroy(shadowMask);
        if (layout) g_object_unref(layout);
    }

    float textWidth() const { return float(logical.width) / PANGO_SCALE; }
    float textHeight() const { return float(logical.height) / PANGO_SCALE; }
};

LabelPainter::LabelPainter() : pictureBytes_(std::make_shared<std::size_t>(0)) {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Same pixels on every run and every machine of a kind: no hinting, no metric
    // rounding, grey antialiasing.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context_, 72);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

LabelPainter::~LabelPainter() {
    if (context_) g_object_unref(context_);
}

LabelPainter::Entry* LabelPainter::entryFor(const Label& label) {
    if (auto cached = label.getLayoutCache()) {
        auto* entry = static_cast<Entry*>(cached.get());
        if (entry->version == label.getLayoutVersion()) return entry;
    }
    auto entry = std::make_shared<Entry>();
    entry->version = label.getLayoutVersion();
    entry->layout = pango_layout_new(context_);

    FontMap::Face face = FontMap::faceFor(label.getFontName());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, face.families.c_str());
    pango_font_description_set_weight(font, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(font, std::max(1.0, double(label.getFontSize())) * PANGO_SCALE);
    pango_layout_set_font_description(entry->layout, font);
    pango_font_description_free(font);

    const Size& box = label.getDimensions();
    if (box.width > 0) {
        pango_layout_set_width(entry->layout, int(std::lround(box.width * PANGO_SCALE)));
        pango_layout_set_wrap(entry->layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(entry->layout, pangoAlignment(label.getHorizontalAlignment()));
    // Text from the network may carry broken UTF-8; pango wants it whole.
    const std::string& text = label.getString();
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
        pango_layout_set_text(entry->layout, text.data(), int(text.size()));
    } else {
        gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
        pango_layout_set_text(entry->layout, valid, -1);
        g_free(valid);
    }
    pango_layout_get_extents(entry->layout, &entry->ink, &entry->logical);

    ++layoutsBuilt_;
    Entry* raw = entry.get();
    label.setLayoutCache(std::move(entry));
    return raw;
}

Size LabelPainter::measure(const Label& label) {
    if (label.getFontSize() <= 0) return Size();
    Entry* entry = entryFor(label);
    return Size(entry->textWidth(), entry->textHeight());
}

namespace {

// Top of the text below the top of the box, in points.
float verticalOffset(const Label& label, float textHeight) {
    float boxHeight = label.getContentSize().height;
    switch (label.getVerticalAlignment()) {
        case TextVAlignment::Center: return (boxHeight - textHeight) / 2;
        case TextVAlignment::Bottom: return boxHeight - textHeight;
        case TextVAlignment::Top: break;
    }
    return 0;
}

Rect pangoRect(const PangoRectangle& r) {
    return Rect(float(r.x) / PANGO_SCALE, float(r.y) / PANGO_SCALE, float(r.width) / PANGO_SCALE,
                float(r.height) / PANGO_SCALE);
}

}  // namespace

Rect LabelPainter::inkBounds(const Label& label) {
    const Size& size = label.getContentSize();
    Rect box(0, 0, size.width, size.height);
    if (label.getFontSize() <= 0 || label.getString().empty()) return box;
    return box.unionWith(paintedBounds(label));
}

Rect LabelPainter::paintedBounds(const Label& label) {
    Entry* entry = entryFor(label);
    const Size& size = label.getContentSize();
    // Layout space is y down from the box top shifted by the vertical offset.
    Rect ink = pangoRect(entry->ink);
    float top = size.height - verticalOffset(label, entry->textHeight());
    Rect inkLocal(ink.getMinX(), top - ink.getMaxY(), ink.size.width, ink.size.height);
    float grow = 0;
    if (label.getStroke().enabled) grow += label.getStroke().width;
    const LabelShadow& shadow = label.getShadow();
    Rect shadowed = inkLocal;
    if (shadow.enabled) {
        shadowed.origin += shadow.offset;
        grow += shadow.blur;
    }
    Rect all = inkLocal.unionWith(shadowed);
    return Rect(all.getMinX() - grow, all.getMinY() - grow, all.size.width + 2 * grow, all.size.height + 2 * grow);
}

void LabelPainter::draw(cairo_t* cr, const Label& label, const cairo_matrix_t& localToDevice, const Color3B& color,
                        std::uint8_t opacity) {
    if (opacity == 0 || label.getFontSize() <= 0 || label.getString().empty()) return;
    Entry* entry = entryFor(label);
    if (drawPicture(cr, label, *entry, localToDevice, color, opacity)) return;
    paint(cr, label, *entry, localToDevice, color, opacity);
}

bool LabelPainter::drawPicture(cairo_t* cr, const Label& label, Entry& entry, const cairo_matrix_t& m,
                               const Color3B& color, std::uint8_t opacity) {
    // Turned labels are drawn directly, and so is every label of a painter that keeps no
    // pictures, even one another painter left in the label's cache.
    if (m.xy != 0 || m.yx != 0 || pictureBudget_ == 0) return false;
    const double originX = std::floor(m.x0), originY = std::floor(m.y0);
    const LabelPlacement placement{m.xx, m.yy, m.x0 - originX, m.y0 - originY, color, opacity};
    if (entry.picture && entry.placement == placement) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, entry.picture, originX + entry.pictureX, originY + entry.pictureY);
        cairo_paint(cr);
        cairo_restore(cr);
        return true;
    }
    // A label whose placement changes from frame to frame (one that glides) is drawn
    // directly; a picture is made when a placement is asked for twice running.
    const bool again = entry.hasPlaced && entry.placed == placement;
    entry.placed = placement;
    entry.hasPlaced = true;
    if (!again) return false;

    // The canvas pixels the label's ink may touch, with a pixel for antialiasing all round.
    const Rect ink = paintedBounds(label);
    const double xs[2] = {m.x0 + m.xx * ink.getMinX(), m.x0 + m.xx * ink.getMaxX()};
    const double ys[2] = {m.y0 + m.yy * ink.getMinY(), m.y0 + m.yy * ink.getMaxY()};
    const double left = std::floor(std::min(xs[0], xs[1])) - 1, right = std::ceil(std::max(xs[0], xs[1])) + 1;
    const double top = std::floor(std::min(ys[0], ys[1])) - 1, bottom = std::ceil(std::max(ys[0], ys[1])) + 1;
    if (!std::isfinite(left + right + top + bottom)) return false;
    const int width = int(right - left), height = int(bottom - top);
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (width <= 0 || height <= 0 || bytes > kMaxPictureBytes) return false;
    entry.dropPicture();
    if (*pictureBytes_ + bytes > pictureBudget_) return false;

    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* pc = cairo_create(picture);
    cairo_matrix_t shifted = m;
    shifted.x0 -= left;
    shifted.y0 -= top;
    paint(pc, label, entry, shifted, color, opacity);
    const bool ok = cairo_status(pc) == CAIRO_STATUS_SUCCESS && cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(pc);
    if (!ok) {
        cairo_surface_destroy(picture);
        return false;
    }
    cairo_surface_flush(picture);
    entry.picture = picture;
    entry.placement = placement;
    entry.pictureX = int(left - originX);
    entry.pictureY = int(top - originY);
    entry.pictureBytes = pictureBytes_;
    *pictureBytes_ += std::size_t(cairo_image_surface_get_stride(picture)) * height;
    ++picturesMade_;
    return drawPicture(cr, label, entry, m, color, opacity);
}

void LabelPainter::paint(cairo_t* cr, const Label& label, Entry& entryRef, const cairo_matrix_t& localToDevice,
                         const Color3B& color, std::uint8_t opacity) {
    Entry* entry = &entryRef;
    const Size& size = label.getContentSize();
    const float vOffset = verticalOffset(label, entry->textHeight());

    // Layout space: origin at the box's top-left moved down by the vertical offset, y down.
    cairo_matrix_t layoutToLocal;
    cairo_matrix_init(&layoutToLocal, 1, 0, 0, -1, 0, size.height - vOffset);
    cairo_matrix_t layoutToDevice;
    cairo_matrix_multiply(&layoutToDevice, &layoutToLocal, &localToDevice);

    const LabelStroke& stroke = label.getStroke();
    const LabelShadow& shadow = label.getShadow();
    const bool stroked = stroke.enabled && stroke.width > 0;
    const bool shadowed = shadow.enabled && shadow.opacity > 0;
    const double alpha = opacity / 255.0;
    // Parts drawn over each other fade as one picture.
    const bool group = alpha < 1 && (stroked || shadowed);

    cairo_save(cr);
    cairo_set_matrix(cr, &layoutToDevice);
    // Text taller than a fixed box is cut at the box, as a picture of the box would be.
    if (label.getDimensions().height > 0 && entry->textHeight() > size.height + 0.5f) {
        float width = std::max(size.width, entry->textWidth());
        cairo_rectangle(cr, 0, -vOffset, width, size.height);
        cairo_clip(cr);
    }
    if (group) cairo_push_group(cr);
    const double partAlpha = group ? 1.0 : alpha;

    if (shadowed) drawShadow(cr, label, *entry, layoutToDevice, shadow.opacity * partAlpha);
    if (stroked) {
        cairo_new_path(cr);
        pango_cairo_layout_path(cr, entry->layout);
        cairo_set_line_width(cr, stroke.width * kPenPerStroke);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, stroke.color.r / 255.0, stroke.color.g / 255.0, stroke.color.b / 255.0, partAlpha);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 0, 0);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, partAlpha);
    pango_cairo_show_layout(cr, entry->layout);

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void LabelPainter::drawShadow(cairo_t* cr, const Label& label, Entry& entry, const cairo_matrix_t& layoutToDevice,
                              double alpha) {
    const LabelShadow& shadow = label.getShadow();
    const LabelStroke& stroke = label.getStroke();
    const double pen = stroke.enabled ? stroke.width * kPenPerStroke : 0;

    // The mask is drawn at the device scale of the label, so blur radii are in pixels.
    const double sx = quantised(std::hypot(layoutToDevice.xx, layoutToDevice.yx));
    const double sy = quantised(std::hypot(layoutToDevice.xy, layoutToDevice.yy));
    if (!entry.shadowMask || entry.maskScaleX != sx || entry.maskScaleY != sy) {
        if (entry.shadowMask) cairo_surface_destroy(entry.shadowMask);
        entry.shadowMask = nullptr;
        const Rect ink = pangoRect(entry.ink);
        const double pad = shadow.blur + pen / 2 + 1;
        const double x0 = ink.getMinX() - pad, y0 = ink.getMinY() - pad;
        const int w = int(std::ceil((ink.size.width + 2 * pad) * sx));
        const int h = int(std::ceil((ink.size.height + 2 * pad) * sy));
        if (w <= 0 || h <= 0 || std::size_t(w) * std::size_t(h) > (std::size_t(1) << 24)) return;
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* m = cairo_create(mask);
        cairo_scale(m, sx, sy);
        cairo_translate(m, -x0, -y0);
        pango_cairo_layout_path(m, entry.layout);
        if (pen > 0) {
            cairo_set_line_width(m, pen);
            cairo_set_line_join(m, CAIRO_LINE_JOIN_ROUND);
            cairo_fill_preserve(m);
            cairo_stroke(m);
        } else {
            cairo_fill(m);
        }
        cairo_destroy(m);
        cairo_surface_flush(mask);
        const double radius = shadow.blur * (sx + sy) / 2;
        if (radius >= 1) {
            blurA8(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask), radius);
            cairo_surface_mark_dirty(mask);
        }
        entry.shadowMask = mask;
        entry.maskScaleX = sx;
        entry.maskScaleY = sy;
        entry.maskOriginX = x0;
        entry.maskOriginY = y0;
    }
    cairo_save(cr);
    // The offset is in node points, y up; layout space runs y down.
    cairo_translate(cr, shadow.offset.x + entry.maskOriginX, -shadow.offset.y + entry.maskOriginY);
    cairo_scale(cr, 1 / sx, 1 / sy);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_mask_surface(cr, entry.shadowMask, 0, 0);
    cairo_restore(cr);
}

}  // namespace stage
