#pragma once
// Decoded pictures by key, so that a file is read and decoded once however many sprites
// show it. A file's texture is keyed by its full path; textures made from an image in
// memory by the key they were added with.
//
// The cache owns its textures; the pointers it returns are borrowed, valid while the
// texture stays cached (retain one to keep it longer). One process-wide instance, used
// from the main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/Texture2D.h"

namespace stage {

class Image;

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of the file `path` (resolved through FileUtils), decoding it on first
    // use; null when the file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // A texture from pixels in memory under `key`; an existing texture under that key is
    // returned as it is. Null for a null or empty image.
    Texture2D* addImage(const Image* image, const std::string& key);

    // Looks `key` up as given, then as a file name resolved to its full path; null when
    // not cached. Never reads a file.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Keeps `texture` under `key` in place of whatever was there (a picture file that
    // was written anew, whose new texture was made ahead).
    void setTextureForKey(const std::string& key, Texture2D* texture);
    void removeTexture(const Texture2D* texture);
    void removeAllTextures();
    // Drops the textures that nothing but the cache holds any more.
    void removeUnusedTextures();
    // Lets go of the drawing copy of every file texture of `minBytes` or more that was in
    // use at the last call and is held by the cache alone now (a hint taken away, a
    // screen that has gone), so that a large picture nobody shows costs no memory; the
    // texture stays, and its file is decoded again if it is shown again. A texture never
    // seen in use (one made ahead for a sprite still to come) keeps its copy, and so do
    // smaller ones (posters and logos that a list shows again as it scrolls back). The
    // renderer calls it before each frame.
    static constexpr std::size_t kHiddenPictureMinBytes = 1u << 20;
    void releaseHiddenPictures(std::size_t minBytes = kHiddenPictureMinBytes);
    std::size_t getTextureCount() const { return textures_.size(); }

    // Decodes every file texture again, in place, and drops every renderer cache; the
    // application calls it when the host has recreated its drawing surface. Textures keep
    // their identity, so sprites that show them need nothing. A file that no longer
    // decodes keeps its old pixels, and a texture that cannot be decoded again keeps its
    // renderer cache once it has let its own pixels go (that copy is the only one).
    void reloadAllTextures();

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>>::const_iterator findKey(const std::string& key) const;
    std::map<std::string, RefPtr<Texture2D>>::iterator erase(std::map<std::string, RefPtr<Texture2D>>::const_iterator it);

    std::map<std::string, RefPtr<Texture2D>> textures_;
    // The textures in use at the last releaseHiddenPictures(), sorted; the other one is
    // where the next call gathers them, so that a frame allocates nothing.
    std::vector<const Texture2D*> inUse_, gathering_;
};

}  // namespace stage
