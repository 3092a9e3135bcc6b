#pragma once
// A container for sprites that all show one texture. It draws nothing of its own: its
// children are drawn one by one like any others. The capacity is the number of sprites it
// is prepared for; it grows when more are added.

#include <cstddef>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/io/Texture2D.h"
#include "engine/nodes/Node.h"

namespace stage {

class SpriteBatchNode : public Node {
public:
    static constexpr std::size_t kDefaultCapacity = 29;

    // The picture of `filename` through the texture cache; null when it is missing or
    // does not decode.
    static SpriteBatchNode* create(const std::string& filename, std::size_t capacity = kDefaultCapacity);
    // Null for a null texture.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = kDefaultCapacity);

    bool initWithTexture(Texture2D* texture, std::size_t capacity);
    bool initWithFile(const std::string& filename, std::size_t capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    std::size_t getCapacity() const { return capacity_; }
    // The picture file of the texture, as it was named ("" when made from memory).
    const std::string& getFileName() const { return fileName_; }

    // Only sprites of the batch's texture are taken; anything else is refused with a
    // warning and stays without a parent.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

protected:
    SpriteBatchNode() = default;

private:
    RefPtr<Texture2D> texture_;
    std::size_t capacity_ = 0;
    std::string fileName_;
};

}  // namespace stage
