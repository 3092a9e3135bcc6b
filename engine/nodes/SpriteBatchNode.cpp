/*
 * Groups sprites that share one texture, which must be set by one of the init methods before
 * children are added. The file route loads through the texture cache and then joins the texture
 * route.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Sprite.h"

namespace stage {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, std::size_t capacity) {
    auto* batch = new SpriteBatchNode();
    return autoreleasedOrNull(batch, batch->initWithFile(filename, capacity));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    auto* batch = new SpriteBatchNode();
    return autoreleasedOrNull(batch, batch->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity) {
    if (!texture) return false;
    texture_ = texture;
    // A capacity of 0 becomes 29.
    capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
    fileName_ = pictureFileName(texture->getPath());
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& filename, std::size_t capacity) {
    if (!initWithTexture(TextureCache::getInstance().addImage(filename), capacity)) return false;
    // The name passed in replaces the texture's own path set by initWithTexture.
    fileName_ = pictureFileName(filename);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != texture_.get()) {
        log(LogLevel::Warn, "SpriteBatchNode", "refused a child that is not a sprite of the batch's texture");
        return;
    }
    // Growth follows the insertion, so a 30th child takes 29 to 29 * 4 / 3 + 1 = 39. The added 1
    // keeps the loop moving at small values, where 1 * 4 / 3 is still 1.
    Node::addChild(child, zOrder, tag);
    while (getChildrenCount() > capacity_) capacity_ = capacity_ * 4 / 3 + 1;
}

}  // namespace stage
