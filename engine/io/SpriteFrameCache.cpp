/*
 * Keeps named frames in a map of retaining pointers and builds a frame from a picture file when a
 * lookup finds no entry.
 */
#include "engine/io/SpriteFrameCache.h"

namespace stage {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        frames_.erase(name);
        return;
    }
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // Nothing is inserted here, so a second lookup of the same file name calls createWithFile()
    // again.
    return name.empty() ? nullptr : SpriteFrame::createWithFile(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
}

}  // namespace stage
