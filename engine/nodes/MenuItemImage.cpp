/*
 * Loads each named picture as a Sprite and hands it to the MenuItemSprite base class, which does
 * the showing, sizing and replacing.
 */
#include "engine/nodes/MenuItemImage.h"

#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Sprite.h"

namespace stage {

namespace {

// An empty name gives null without calling Sprite::create, so an optional picture that was not
// named costs no load attempt.
Sprite* spriteOf(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    return autoreleasedOrNull(item, item->initWithFiles(normal, selected, disabled, std::move(callback)));
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    // Only the normal sprite decides success; a null selected or disabled one is passed on as an
    // empty slot.
    return initWithImages(spriteOf(normal), spriteOf(selected), spriteOf(disabled), std::move(callback));
}

void MenuItemImage::setNormalImageFile(const std::string& file) { setNormalImage(spriteOf(file)); }

void MenuItemImage::setSelectedImageFile(const std::string& file) { setSelectedImage(spriteOf(file)); }

void MenuItemImage::setDisabledImageFile(const std::string& file) { setDisabledImage(spriteOf(file)); }

}  // namespace stage
