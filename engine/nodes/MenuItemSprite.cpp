/*
 * Keeps up to three image nodes as children and makes one of them visible according to the enabled
 * and selected state. A change of image or state ends in showImageOfState, which asks
 * getShownImage for the choice and hides the others.
 */
#include "engine/nodes/MenuItemSprite.h"

#include "engine/base/Log.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    return autoreleasedOrNull(item, item->initWithImages(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal || normal->getParent()) return false;
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Returns true only when the slot changed, so callers refresh size and visibility just then. Null
// empties the slot.
bool MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (image == slot.get()) return false;
    if (image && image->getParent()) {
        log(LogLevel::Warn, "MenuItemSprite", "refused an image that already has a parent");
        return false;
    }
    // The old image leaves the item while the slot still holds it, so removeChild works on a live
    // node.
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Point());
        image->setPosition(Point());
        addChild(image);
    }
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    // Ignoring null keeps the normal image in place, which getShownImage needs as its fallback.
    if (!image || !replaceImage(normal_, image)) return;
    setContentSize(image->getContentSize());
    showImageOfState();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (replaceImage(selected_, image)) showImageOfState();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (replaceImage(disabled_, image)) showImageOfState();
}

Node* MenuItemSprite::getShownImage() const {
    // Disabled wins over selected: an item in both states shows the disabled image, or the normal
    // one without it.
    if (!isEnabled()) return disabled_ ? disabled_.get() : normal_.get();
    if (isSelected() && selected_) return selected_.get();
    return normal_.get();
}

void MenuItemSprite::showImageOfState() {
    Node* shown = getShownImage();
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    // The base call runs first so that getShownImage sees the new state.
    MenuItem::selected();
    showImageOfState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImageOfState();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImageOfState();
}

}  // namespace stage
