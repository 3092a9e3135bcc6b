/*
 * Maps keys to shared textures, decoding a picture file only when its full path is not in the map
 * yet. Reference counts tell which textures are still shown: a count of 1 is the cache's own hold.
 * releaseHiddenPictures() compares those counts from one call to the next through inUse_, a list
 * of bare pointers, so single entries are removed through erase(), which keeps that list in step
 * with the map.
 */
#include "engine/io/TextureCache.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

namespace stage {

namespace {
const char* kTag = "TextureCache";
}

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // Resolving first lets different spellings of one file share a single entry.
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        logf(LogLevel::Warn, kTag, "no picture file %s", path.c_str());
        return nullptr;
    }
    auto it = textures_.find(fullPath);
    if (it != textures_.end()) return it->second.get();

    Image image;
    if (!image.initWithImageFile(fullPath)) return nullptr;  // Image has said why
    Texture2D* texture = Texture2D::createWithImage(std::move(image), fullPath);
    if (!texture) return nullptr;
    textures_[fullPath] = texture;
    return texture;
}

void TextureCache::setTextureForKey(const std::string& key, Texture2D* texture) {
    if (key.empty()) return;
    auto it = textures_.find(key);
    // Plain assignment would leave the old texture's address in inUse_. The same texture set again
    // keeps its place there.
    if (it != textures_.end() && it->second.get() != texture) it = erase(it);
    if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    if (key.empty()) return nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    if (!image) return nullptr;
    // No path is passed on, so reloadAllTextures() and releaseHiddenPictures() know there is no
    // file to read again.
    Texture2D* texture = Texture2D::createWithImage(*image);
    if (!texture) return nullptr;
    textures_[key] = texture;
    return texture;
}

// The key as given wins over the file it may resolve to. An empty key is not resolved.
std::map<std::string, RefPtr<Texture2D>>::const_iterator TextureCache::findKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end() || key.empty()) return it;
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(key);
    return fullPath.empty() ? textures_.end() : textures_.find(fullPath);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = findKey(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = findKey(key);
    if (it != textures_.end()) erase(it);
}

void TextureCache::removeTexture(const Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    inUse_.clear();
}

std::map<std::string, RefPtr<Texture2D>>::iterator TextureCache::erase(
    std::map<std::string, RefPtr<Texture2D>>::const_iterator it) {
    // A texture gone from the cache must not pass for one still in use by a later one
    // made at the same address.
    inUse_.erase(std::remove(inUse_.begin(), inUse_.end(), it->second.get()), inUse_.end());
    return textures_.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = erase(it);
        else
            ++it;
    }
}

// A texture held by a sprite in one call is gathered; if its count is 1 at the next, its copy
// goes. With the default limit a 512 x 512 picture, 1048576 bytes, just qualifies.
void TextureCache::releaseHiddenPictures(std::size_t minBytes) {
    gathering_.clear();
    for (auto& [key, texture] : textures_) {
        if (texture->getReferenceCount() > 1) {
            gathering_.push_back(texture.get());
            continue;
        }
        // Only a file can bring the pixels back, and a copy is all a drawn texture has.
        const std::size_t bytes = std::size_t(texture->getWidth()) * texture->getHeight() * 4;
        if (bytes >= minBytes && !texture->getPath().empty() && texture->getRendererCache() &&
            std::binary_search(inUse_.begin(), inUse_.end(), texture.get()))
            texture->setRendererCache(nullptr);
    }
    // The map runs in key order, but binary_search() needs address order.
    std::sort(gathering_.begin(), gathering_.end());
    // Swapped only after the loop, which still reads the previous call's list. Both buffers keep
    // their capacity.
    inUse_.swap(gathering_);
}

void TextureCache::reloadAllTextures() {
    for (auto& [key, texture] : textures_) {
        // New pixels drop the renderer's copy by themselves.
        if (!texture->getPath().empty() && texture->reload()) continue;
        // A texture without a file was never expected to reload, so it raises no warning.
        if (!texture->getPath().empty())
            logf(LogLevel::Warn, kTag, "cannot reload %s; keeping its old pixels", key.c_str());
        // A drawn texture has let its own pixels go: the renderer's copy is all there is.
        if (!texture->getPixels().empty()) texture->setRendererCache(nullptr);
    }
}

}  // namespace stage
