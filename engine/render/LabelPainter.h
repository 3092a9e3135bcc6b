#pragma once
// Lays out and draws labels with pango.
//
// Text is laid out once per label version in design points (hinting off, glyph
// positions unrounded), so the same layout serves every scale and every frame; the
// layout lives in the label's layout cache and is dropped by the label when it changes.
// The measurer installed for labels shares this painter, so a new label is laid out
// once: while it is measured.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace stage {

class Label;

class LabelPainter {
public:
    LabelPainter();
    ~LabelPainter();
    LabelPainter(const LabelPainter&) = delete;
    LabelPainter& operator=(const LabelPainter&) = delete;

    // The size of the label's text as laid out (wrapped at its box width, if any).
    Size measure(const Label& label);
    // Draws the label. `localToDevice` maps the label's node space (y up) to the canvas.
    void draw(cairo_t* cr, const Label& label, const cairo_matrix_t& localToDevice, const Color3B& color,
              std::uint8_t opacity);
    // Where the label may put ink, in node space: its box and whatever the text, stroke
    // and shadow reach beyond it.
    Rect inkBounds(const Label& label);

    // Layouts made since construction, to prove that unchanged labels are not laid out
    // again.
    unsigned getLayoutsBuilt() const { return layoutsBuilt_; }

    // Drawn labels are kept as pictures in their layout cache (so they go with the label
    // or its next change) while the bytes of all of them stay within this budget.
    void setPictureBudget(std::size_t bytes) { pictureBudget_ = bytes; }
    std::size_t getPictureBytes() const { return *pictureBytes_; }
    unsigned getPicturesMade() const { return picturesMade_; }

    // The labels of a busy screen take well under one MB; this keeps several screens.
    static constexpr std::size_t kDefaultPictureBudget = 4u << 20;
    // A label bigger than this on the canvas is always drawn directly.
    static constexpr std::size_t kMaxPictureBytes = 2u << 20;

private:
    struct Entry;
    Entry* entryFor(const Label& label);
    // Where the label's text, stroke and shadow may put ink, in node space.
    Rect paintedBounds(const Label& label);
    // Draws the label's kept picture, making it when the label is drawn the same way a
    // second time; false when the label is to be drawn directly.
    bool drawPicture(cairo_t* cr, const Label& label, Entry& entry, const cairo_matrix_t& localToDevice,
                     const Color3B& color, std::uint8_t opacity);
    void paint(cairo_t* cr, const Label& label, Entry& entry, const cairo_matrix_t& localToDevice,
               const Color3B& color, std::uint8_t opacity);
    void drawShadow(cairo_t* cr, const Label& label, Entry& entry, const cairo_matrix_t& layoutToDevice,
                    double alpha);

    PangoContext* context_ = nullptr;
    unsigned layoutsBuilt_ = 0;
    std::size_t pictureBudget_ = kDefaultPictureBudget;
    std::shared_ptr<std::size_t> pictureBytes_;
    unsigned picturesMade_ = 0;
};

}  // namespace stage
