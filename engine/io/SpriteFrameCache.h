#pragma once
// Sprite frames by name. A name that was never added is taken as a picture file name:
// asking for it gives a frame covering the whole picture, made on demand and not kept
// (its texture is, in the texture cache).
//
// The cache retains the frames added to it; the pointers it returns are borrowed, valid
// while the frame stays cached or, for a frame made on demand, until the autorelease pool
// is drained. One process-wide instance, used from the main thread only.

#include <cstddef>
#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/SpriteFrame.h"

namespace stage {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Replaces any frame already under `name`. A null frame removes the name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame added under `name`, else a frame for the picture file `name`; null when
    // there is neither.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool isSpriteFrameCached(const std::string& name) const { return frames_.count(name) > 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Drops the frames that nothing but the cache holds any more.
    void removeUnusedSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace stage
