/*
 * Wraps one node as a menu item whose size follows that node. Two values are remembered so that
 * they can be put back: the label's own colour from before the disabled tint, and the item's scale
 * from before a touch enlarged it.
 */
#include "engine/nodes/MenuItemLabel.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

namespace {
constexpr float kSelectedZoom = 1.2f;
}

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    return autoreleasedOrNull(item, item->initWithLabel(label, std::move(callback)));
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    // Checked up front because setLabel silently ignores such a node, which would leave an item
    // without a label.
    if (!label || label->getParent()) return false;
    if (!initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == label_.get() || label->getParent()) return;
    if (label_) removeChild(label_.get(), true);
    label_ = label;
    // Read before the tint goes on; otherwise enabling would restore the disabled colour.
    enabledColor_ = label->getColor();
    if (!isEnabled()) label->setColor(disabledColor_);
    label->setAnchorPoint(Point());
    label->setPosition(Point());
    addChild(label);
    fitLabel();
}

void MenuItemLabel::fitLabel() {
    if (label_) setContentSize(label_->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(label_.get())) {
        label->setString(text);
        fitLabel();
    }
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    if (label_ && !isEnabled()) label_->setColor(color);
}

void MenuItemLabel::selected() {
    // The zoomed_ flag keeps repeated calls from compounding: scale 1 goes to 1.2 and stays there,
    // not 1.44.
    if (isEnabled() && !zoomed_) {
        restScale_ = getScale();
        setScale(restScale_ * kSelectedZoom);
        zoomed_ = true;
    }
    MenuItem::selected();
}

void MenuItemLabel::unselected() {
    if (zoomed_) setScale(restScale_);
    zoomed_ = false;
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // The base call comes last because this comparison needs the old state.
    if (label_ && enabled != isEnabled()) {
        if (!enabled) enabledColor_ = label_->getColor();
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace stage
