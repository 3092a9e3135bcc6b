#pragma once
// A text label: UTF-8 text in a named font and size, optionally inside a text box with
// horizontal and vertical alignment, drawn in the node's colour and opacity, with an
// optional drop shadow and stroke. Anchored at its centre by default.
//
// Laying text out needs the renderer's text engine, which this module does not have. The
// renderer installs a process-wide measurer (setTextMeasurer) that the label asks for its
// size, and keeps the laid-out text in the label's layout cache. Every change of an
// attribute that shapes the drawn text bumps the layout version and drops the cache, so an
// unchanged label is never laid out again; setting an attribute to the value it already
// has changes nothing. Opacity is not part of it: it is applied when the text is drawn,
// and changes often during fades.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"

namespace stage {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct LabelShadow {
    bool enabled = false;
    Point offset;         // points, y up
    float opacity = 0;    // 0..1
    float blur = 0;       // radius in points
    bool operator==(const LabelShadow& o) const {
        return enabled == o.enabled && offset == o.offset && opacity == o.opacity && blur == o.blur;
    }
};

struct LabelStroke {
    bool enabled = false;
    float width = 0;      // points; a width of 0 draws nothing
    Color3B color;
    bool operator==(const LabelStroke& o) const {
        return enabled == o.enabled && width == o.width && color == o.color;
    }
};

class Label : public Node {
public:
    static constexpr const char* kDefaultFontName = "Tahoma";

    // The measured size of a label's text, laid out in its font, wrapped at the text
    // box's width when it has one. Called on the main thread.
    using TextMeasurer = std::function<Size(const Label& label)>;

    static Label* create();
    // Without a text box: the label takes the size of its text.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    // -- Text -------------------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // "" means kDefaultFontName. Font names are mapped to installed fonts by the renderer.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    // Points; negative sizes count as 0.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // -- Text box ---------------------------------------------------------------------
    // The box the text is laid out in. A width of 0 lets lines run as long as they are; a
    // height of 0 takes the height of the text. 0 x 0 fits the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    // A label's content size is its text box: this sets the dimensions, and the content
    // size then follows the rules above.
    void setContentSize(const Size& size) override { setDimensions(size); }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // -- Look -------------------------------------------------------------------------
    // The text colour is the node's colour.
    void setColor(const Color3B& color) override;
    // `opacity` 0..1 (clamped), `blur` in points (negative counts as 0).
    void enableShadow(const Point& offset, float opacity, float blur);
    void disableShadow();
    const LabelShadow& getShadow() const { return shadow_; }
    // `width` in points (negative counts as 0).
    void enableStroke(const Color3B& color, float width);
    void disableStroke();
    const LabelStroke& getStroke() const { return stroke_; }

    // -- Layout cache (for the renderer) ----------------------------------------------
    // Changes whenever an attribute that shapes the drawn text changes.
    std::uint64_t getLayoutVersion() const { return layoutVersion_; }
    // The renderer's laid-out text for the current version, or empty. The measurer may
    // store the layout it made while measuring, hence const.
    const std::shared_ptr<void>& getLayoutCache() const { return layoutCache_; }
    void setLayoutCache(std::shared_ptr<void> cache) const { layoutCache_ = std::move(cache); }

    // -- Measuring --------------------------------------------------------------------
    // Installs the process-wide measurer; an empty function restores the estimate.
    // Labels made before keep their size until one of their attributes changes.
    static void setTextMeasurer(TextMeasurer measurer);
    static bool hasTextMeasurer();
    // The crude size used without a measurer: per character 0.6 x the font size for
    // ASCII and 1.0 x for anything wider, lines split at '\n' and wrapped at the box's
    // width, 1.2 x the font size per line.
    static Size estimateTextSize(const Label& label);

protected:
    Label();

private:
    // Something that shapes the text changed: a new version, no cache.
    void invalidate();
    // Text, font or box changed: also measure again.
    void relayout();

    std::string text_;
    std::string fontName_ = kDefaultFontName;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    LabelShadow shadow_;
    LabelStroke stroke_;

    std::uint64_t layoutVersion_ = 0;
    mutable std::shared_ptr<void> layoutCache_;
};

}  // namespace stage
