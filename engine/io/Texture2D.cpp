/*
 * Builds textures from decoded images and juggles two forms of one picture: the straight pixels
 * and the renderer's copy. New pixels come in through takePixels(), which drops the renderer's
 * copy so that it cannot show the old picture. discardPixels() frees the pixels once that copy
 * exists.
 */
#include "engine/io/Texture2D.h"

#include <utility>

#include "engine/io/Image.h"

namespace stage {

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& path) {
    return createWithImage(Image(image), path);
}

Texture2D* Texture2D::createWithImage(Image&& image, const std::string& path) {
    if (!image.isValid()) return nullptr;
    auto* texture = new Texture2D();
    texture->takePixels(std::move(image));
    texture->path_ = path;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithRendererCache(int width, int height, bool hasAlpha, std::shared_ptr<void> cache,
                                              const std::string& path) {
    if (width <= 0 || height <= 0 || !cache) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->hasAlpha_ = hasAlpha;
    texture->path_ = path;
    texture->rendererCache_ = std::move(cache);
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(const Image& image, const std::string& path) {
    if (!image.isValid()) return false;
    takePixels(Image(image));
    path_ = path;
    return true;
}

// Size and alpha are read before releaseData(), which leaves the image empty.
void Texture2D::takePixels(Image&& image) {
    width_ = image.getWidth();
    height_ = image.getHeight();
    hasAlpha_ = image.hasAlpha();
    pixels_ = image.releaseData();
    rendererCache_.reset();
}

void Texture2D::discardPixels() {
    if (!rendererCache_) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<unsigned char>().swap(pixels_);
}

bool Texture2D::reload() {
    if (path_.empty()) return false;
    // A local image takes the decode, so a failure leaves the texture untouched.
    Image image;
    if (!image.initWithImageFile(path_)) return false;
    takePixels(std::move(image));
    return true;
}

}  // namespace stage
