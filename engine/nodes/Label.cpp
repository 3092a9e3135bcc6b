/*
 * Keeps a label's content size and layout version in step with the attributes that shape its text.
 * Attribute setters return early when nothing changes; otherwise they store the value and take one
 * of two paths. Text, font and box changes go through relayout(), which measures again with the
 * process-wide measurer or, without one, the built-in estimate. Alignment, colour, shadow and
 * stroke leave the size alone and go through invalidate() only.
 */
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/NodeCreate.h"

namespace stage {

namespace {

// A function-local static is built on first use, so a measurer can be installed or asked for
// during static initialisation of other code too.
Label::TextMeasurer& measurer() {
    static Label::TextMeasurer instance;
    return instance;
}

// NaN and infinity become 0 as well as negatives. This also keeps the setters' equality checks
// working, since a stored NaN would never equal itself.
float nonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.f; }

}  // namespace

Label::Label() { setAnchorPoint(Point(0.5f, 0.5f)); }

Label* Label::create() {
    auto* label = new Label();
    return autoreleasedOrNull(label, label->init());
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    return autoreleasedOrNull(label,
                              label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

bool Label::init() {
    return initWithString("", kDefaultFontName, 0, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

// Writes the fields directly and measures once at the end, where going through the setters could
// measure several times. Shadow and stroke are not touched, so they survive a second
// initialisation.
bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    text_ = text;
    fontName_ = fontName.empty() ? kDefaultFontName : fontName;
    fontSize_ = nonNegative(fontSize);
    dimensions_ = Size(nonNegative(dimensions.width), nonNegative(dimensions.height));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

// -- Attributes -----------------------------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& name) {
    // The default is filled in before comparing, so passing "" to a label already in the default
    // font changes nothing.
    std::string effective = name.empty() ? std::string(kDefaultFontName) : name;
    if (effective == fontName_) return;
    fontName_ = effective;
    relayout();
}

void Label::setFontSize(float size) {
    size = nonNegative(size);
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    // Compared after cleaning: (-5, 20) on a label whose box is (0, 20) is no change.
    Size clean(nonNegative(dimensions.width), nonNegative(dimensions.height));
    if (clean == dimensions_) return;
    dimensions_ = clean;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    // Alignment moves the text inside its box but does not alter the measured size, so no new
    // measuring is needed.
    invalidate();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    invalidate();
}

void Label::setColor(const Color3B& color) {
    if (color == getColor()) return;
    Node::setColor(color);
    invalidate();
}

void Label::enableShadow(const Point& offset, float opacity, float blur) {
    LabelShadow shadow;
    shadow.enabled = true;
    shadow.offset = offset;
    // 1.5 becomes 1 and -0.2 becomes 0, but infinity becomes 0 rather than 1, because
    // nonNegative() runs before the clamp.
    shadow.opacity = std::clamp(nonNegative(opacity), 0.f, 1.f);
    shadow.blur = nonNegative(blur);
    if (shadow == shadow_) return;
    shadow_ = shadow;
    invalidate();
}

void Label::disableShadow() {
    if (!shadow_.enabled) return;
    shadow_ = LabelShadow();
    invalidate();
}

void Label::enableStroke(const Color3B& color, float width) {
    LabelStroke stroke;
    stroke.enabled = true;
    stroke.width = nonNegative(width);
    stroke.color = color;
    if (stroke == stroke_) return;
    stroke_ = stroke;
    invalidate();
}

void Label::disableStroke() {
    if (!stroke_.enabled) return;
    stroke_ = LabelStroke();
    invalidate();
}

// -- Layout ---------------------------------------------------------------------------------

void Label::invalidate() {
    markDamaged();
    ++layoutVersion_;
    layoutCache_.reset();
}

void Label::relayout() {
    // Must come before measuring: the measurer may store its layout in the cache, and invalidating
    // afterwards would throw that away.
    invalidate();
    const TextMeasurer& measure = measurer();
    Size text = measure ? measure(*this) : estimateTextSize(*this);
    // Each axis is decided separately: a box of 200 x 0 around text measured at 150 x 60 gives 200
    // x 60. The call names Node's version because the label's own setContentSize() would store the
    // measured size as the text box and come back here.
    Node::setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : nonNegative(text.width),
                              dimensions_.height > 0 ? dimensions_.height : nonNegative(text.height)));
}

void Label::setTextMeasurer(TextMeasurer m) { measurer() = std::move(m); }

bool Label::hasTextMeasurer() { return static_cast<bool>(measurer()); }

// Adds up advance widths per line and closes a line at each '\n'. At font size 10, twelve ASCII
// letters are 72 wide; in a box 50 wide that makes ceil(72 / 50) = 2 lines, so the result is 50 x
// 24. Wrapping works on the total width alone and ignores word boundaries.
Size Label::estimateTextSize(const Label& label) {
    const float size = label.getFontSize();
    const float wrap = label.getDimensions().width;
    float widest = 0;
    int lines = 0;
    auto endLine = [&](float width) {
        if (wrap > 0 && width > wrap) {
            lines += static_cast<int>(std::ceil(width / wrap));
            width = wrap;
        } else {
            ++lines;
        }
        widest = std::max(widest, width);
    };
    float width = 0;
    for (unsigned char c : label.getString()) {
        if (c == '\n') {
            endLine(width);
            width = 0;
        } else if (c < 0x80) {
            if (c != '\r') width += 0.6f * size;
        } else if (c >= 0xC0) {
            width += size;  // the lead byte of a wider character; continuation bytes add nothing
        }
    }
    // The last line has no '\n' to close it. Empty text therefore still counts as one line, and a
    // trailing '\n' adds an empty one.
    endLine(width);
    return Size(widest, lines * 1.2f * size);
}

}  // namespace stage
