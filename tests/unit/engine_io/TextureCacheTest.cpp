/*
 * Tests the texture and sprite frame caches on small pictures encoded into a temporary folder:
 * which key an entry gets, who keeps it alive, and what removal, reload and release leave behind.
 * File names are resolved by FileUtils, and SpriteFrame::create fetches its texture through the
 * texture cache, so the two caches share textures. Ownership is by reference count. Draining the
 * autorelease pool plays the end of a frame; tests that depend on who still holds an object drain
 * first, so that the pool's references do not count.
 */
#include "engine/io/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/nodes/SpriteFrame.h"
#include "unit/engine_io/ImageFixtures.h"
#include "unit/engine_io/IoTestSupport.h"

using stage::AutoreleasePool;
using stage::FileUtils;
using stage::Image;
using stage::Rect;
using stage::RefPtr;
using stage::Size;
using stage::SpriteFrame;
using stage::SpriteFrameCache;
using stage::Texture2D;
using stage::TextureCache;

namespace {

// `alpha` selects both the file kind and the sample pixels. The expected pixels that encodePng
// hands back are dropped, since the tests compare with samplePixels directly.
std::vector<unsigned char> pngOf(int width, int height, bool alpha) {
    std::vector<iotest::Rgba> expected;
    return iotest::encodePng(alpha ? iotest::PngKind::Rgba8 : iotest::PngKind::Rgb8, iotest::samplePixels(width, height, alpha), width, height, expected);
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(root.path());
        // The pictures lie in this folder and not in the root, so a bare name differs from the
        // full path under which its texture is kept.
        files.setSearchPaths({"Vexo640x1136"});
        iotest::writeFile(root / "Vexo640x1136/off.png", pngOf(4, 3, true));
        iotest::writeFile(root / "Vexo640x1136/on.png", pngOf(2, 2, false));
        // Exists but cannot be decoded, which is a different failure from a missing file.
        iotest::writeFile(root / "Vexo640x1136/broken.png", "<html>404</html>");
    }
    void TearDown() override {
        // The caches outlive the fixture. Frames hold textures and the pool may hold either, so
        // all three are emptied to keep objects of one test out of the next.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::getInstance().drain();
        files.setSearchPaths({});
        files.setResourceRoot("");
    }

    FileUtils& files = FileUtils::getInstance();
    TextureCache& cache = TextureCache::getInstance();
    iotest::TempDir root;
    iotest::LogCapture log;  // keeps the expected warnings out of the test output
};

TEST_F(TextureCacheTest, AFileIsDecodedOnceAndSharedByItsFullPath) {
    Texture2D* first = cache.addImage("off.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 4);
    EXPECT_EQ(first->getHeight(), 3);
    EXPECT_EQ(first->getContentSize(), Size(4, 3));
    EXPECT_TRUE(first->hasAlpha());
    EXPECT_EQ(first->getPath(), root / "Vexo640x1136/off.png");
    // The pixels match the straight RGBA samples, so colours are not multiplied by alpha on
    // loading.
    EXPECT_EQ(first->getPixels(), iotest::flatten(iotest::samplePixels(4, 3, true)));

    // Bare name and full path lead to one entry because a name is resolved before it is used as a
    // key; hence the count of 1.
    EXPECT_EQ(cache.addImage("off.png"), first);
    EXPECT_EQ(cache.addImage(root / "Vexo640x1136/off.png"), first);
    EXPECT_EQ(cache.getTextureForKey("off.png"), first);
    EXPECT_EQ(cache.getTextureForKey(root / "Vexo640x1136/off.png"), first);
    EXPECT_EQ(cache.getTextureCount(), 1u);

    // Still there after the frame ends: the cache owns it.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(cache.getTextureForKey("off.png"), first);
    // With the pool drained, the cache's reference is the only one left.
    EXPECT_EQ(first->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, MissingAndUndecodableFilesGiveNull) {
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(cache.addImage(root / "nowhere/x.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("missing.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("on.png"), nullptr);  // never added; lookups do not load
    // Failed loads leave no entry behind, not even an empty one.
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, TexturesFromMemoryAreKeyedAsGiven) {
    auto pixels = iotest::flatten(iotest::samplePixels(3, 1, false));
    Image image;
    // 3 x 1 pixels of four bytes each, 12 bytes in all.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 3, 1));
    Texture2D* texture = cache.addImage(&image, "generated:bar");
    ASSERT_NE(texture, nullptr);
    // An empty path marks a texture that no file backs; reloading and releasing treat such
    // textures differently.
    EXPECT_EQ(texture->getPath(), "");
    EXPECT_EQ(texture->getPixels(), pixels);
    EXPECT_EQ(image.getData(), pixels);  // the caller's image is copied, not taken
    // A key already in use returns the existing texture.
    EXPECT_EQ(cache.addImage(&image, "generated:bar"), texture);
    EXPECT_EQ(cache.getTextureForKey("generated:bar"), texture);

    Image empty;
    // An image never given any data, a null image and an empty key are each refused without adding
    // an entry.
    EXPECT_EQ(cache.addImage(&empty, "empty"), nullptr);
    EXPECT_EQ(cache.addImage(nullptr, "null"), nullptr);
    EXPECT_EQ(cache.addImage(&image, ""), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemovalDropsOnlyWhatIsAsked) {
    Texture2D* off = cache.addImage("off.png");
    Texture2D* on = cache.addImage("on.png");
    ASSERT_TRUE(off && on);
    RefPtr<Texture2D> shown = on;  // a sprite showing it

    cache.removeTextureForKey("off.png");  // by name, resolved as the cache keys it
    EXPECT_EQ(cache.getTextureForKey("off.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("on.png"), on);

    // Removal by pointer needs no key. The cache gives up its reference, but the object lives on
    // while `shown` holds it.
    cache.removeTexture(on);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_EQ(shown->getWidth(), 2);  // the sprite's reference keeps it alive

    // A texture asked for again after removal is a new one.
    Texture2D* again = cache.addImage("on.png");
    // `shown` still keeps the old texture alive, so its address cannot have been reused and the
    // comparison means something.
    EXPECT_NE(again, shown.get());
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    RefPtr<Texture2D> held = cache.addImage("off.png");
    cache.addImage("on.png");
    // Drops what the pool still holds, leaving `held` as the difference between the two textures.
    AutoreleasePool::getInstance().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("off.png"), held.get());
    EXPECT_EQ(cache.getTextureForKey("on.png"), nullptr);
}

// A drawn texture holds only the renderer's copy: a picture seen in use and then held by
// the cache alone lets that copy go; one never seen in use, or one no file can bring
// back, keeps it.
TEST_F(TextureCacheTest, HiddenPicturesLetTheirDrawingCopyGo) {
    // Brings a texture into the state it has after drawing: a renderer copy is set and the decoded
    // pixels are dropped. A shared int will do as the copy, since only its presence is checked.
    auto drawn = [](Texture2D* texture) {
        texture->setRendererCache(std::make_shared<int>(1));
        texture->discardPixels();
    };
    Texture2D* hint = cache.addImage("off.png");
    Texture2D* ahead = cache.addImage("on.png");
    Image image;
    auto pixels = iotest::flatten(iotest::samplePixels(3, 1, false));
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 3, 1));
    Texture2D* generated = cache.addImage(&image, "generated");
    ASSERT_TRUE(hint && ahead && generated);
    AutoreleasePool::getInstance().drain();
    drawn(hint);
    drawn(ahead);
    drawn(generated);

    // `hint` and `generated` now have a holder besides the cache; `ahead` has none.
    RefPtr<Texture2D> hintShown = hint, generatedShown = generated;
    // This pass finds `hint` and `generated` in use, which is what can make them candidates once
    // they are hidden. A floor of 0 rules no picture out by size.
    cache.releaseHiddenPictures(0);
    EXPECT_NE(hint->getRendererCache(), nullptr);  // shown
    EXPECT_NE(ahead->getRendererCache(), nullptr);  // made ahead, never shown yet

    // Smaller than the floor: kept.
    hintShown.reset();
    // The picture takes 4 x 3 pixels of 4 bytes, 48 in all, and the floor is 49, so it stays
    // although it is hidden and was seen in use.
    cache.releaseHiddenPictures(4 * 3 * 4 + 1);
    EXPECT_NE(hint->getRendererCache(), nullptr);

    // Goes through the whole sequence again: one pass while the picture is shown, then the
    // references are dropped, then a pass that finds only the cache holding it.
    hintShown = hint;
    cache.releaseHiddenPictures(0);
    hintShown.reset();
    generatedShown.reset();
    cache.releaseHiddenPictures(0);
    EXPECT_EQ(hint->getRendererCache(), nullptr);
    // Only the drawing copy went; the entry and the texture object are the same as before.
    EXPECT_EQ(cache.getTextureForKey("off.png"), hint);
    EXPECT_NE(ahead->getRendererCache(), nullptr);
    EXPECT_NE(generated->getRendererCache(), nullptr);

    // Shown again, it comes back from its file.
    ASSERT_TRUE(hint->reload());
    // The pixels were discarded when it was drawn, so these can only come from the file.
    EXPECT_EQ(hint->getPixels(), iotest::flatten(iotest::samplePixels(4, 3, true)));
}

TEST_F(TextureCacheTest, ReloadDecodesFilesAgainInPlace) {
    Texture2D* texture = cache.addImage("off.png");
    ASSERT_NE(texture, nullptr);
    // Set so that the null checks below prove that reloading clears it.
    texture->setRendererCache(std::make_shared<int>(1));
    auto pixels = iotest::flatten(iotest::samplePixels(3, 1, false));
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 3, 1));
    Texture2D* generated = cache.addImage(&image, "generated");
    generated->setRendererCache(std::make_shared<int>(2));

    // The file changed on disk (the host converted a picture, say).
    iotest::writeFile(root / "Vexo640x1136/off.png", pngOf(5, 6, false));
    // The new file differs in width, height and alpha, 4 x 3 with alpha against 5 x 6 without, so
    // each property has to be refreshed.
    cache.reloadAllTextures();
    // The same object takes on the new picture, so whoever holds the pointer need not fetch it
    // again.
    EXPECT_EQ(cache.getTextureForKey("off.png"), texture);
    EXPECT_EQ(texture->getWidth(), 5);
    EXPECT_EQ(texture->getHeight(), 6);
    EXPECT_FALSE(texture->hasAlpha());
    EXPECT_EQ(texture->getRendererCache(), nullptr);
    // With no file to decode, a generated texture keeps its pixels; its renderer copy is still
    // dropped and has to be made anew from them.
    EXPECT_EQ(generated->getPixels(), pixels);
    EXPECT_EQ(generated->getRendererCache(), nullptr);

    // A file that disappeared keeps the pixels it had.
    std::filesystem::remove(root / "Vexo640x1136/off.png");
    cache.reloadAllTextures();
    EXPECT_EQ(texture->getWidth(), 5);
}

TEST_F(TextureCacheTest, SpriteFramesCutRectanglesOfCachedTextures) {
    SpriteFrame* frame = SpriteFrame::create("off.png", Rect(1, 1, 2, 2));
    ASSERT_NE(frame, nullptr);
    // Creating a frame from a file name puts the texture into the cache as a side effect.
    EXPECT_EQ(frame->getTexture(), cache.getTextureForKey("off.png"));
    EXPECT_EQ(frame->getRect(), Rect(1, 1, 2, 2));
    EXPECT_FALSE(frame->isRotated());
    // When no original size is given, it is that of the rectangle.
    EXPECT_EQ(frame->getOriginalSize(), Size(2, 2));

    // A trimmed and rotated frame: a 2 x 3 piece of a 4 x 3 picture, with its offset. The values
    // are kept as given.
    SpriteFrame* trimmed =
        SpriteFrame::createWithTexture(frame->getTexture(), Rect(0, 0, 2, 3), true, stage::Point(1, -1), Size(4, 3));
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(trimmed->isRotated());
    EXPECT_EQ(trimmed->getOffset(), stage::Point(1, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(4, 3));

    EXPECT_EQ(SpriteFrame::create("missing.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1)), nullptr);

    // A frame keeps its texture alive after the cache lets go.
    RefPtr<SpriteFrame> kept = frame;
    cache.removeAllTextures();
    AutoreleasePool::getInstance().drain();
    // The cache and the pool have let go, so the frame's own reference is what keeps the texture.
    EXPECT_EQ(kept->getTexture()->getWidth(), 4);
}

TEST_F(TextureCacheTest, SpriteFrameCacheByNameWithWholeFilesOnDemand) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    SpriteFrame* logo = SpriteFrame::create("on.png", Rect(0, 0, 2, 2));
    // The name is only a key: it looks like a path but has nothing to do with the file the frame
    // was cut from.
    frames.addSpriteFrame(logo, "/data/logo-1.png");
    // Also needed by the test itself: `logo` is replaced in the cache further down and then added
    // again, so it must survive in between.
    RefPtr<SpriteFrame> inUse = logo;  // a sprite showing it
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(frames.getSpriteFrameByName("/data/logo-1.png"), logo);
    EXPECT_TRUE(frames.isSpriteFrameCached("/data/logo-1.png"));

    // Never added: the picture file of that name, as a whole, not kept by the cache.
    SpriteFrame* whole = frames.getSpriteFrameByName("off.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getRect(), Rect(0, 0, 4, 3));
    EXPECT_EQ(whole->getOriginalSize(), Size(4, 3));
    EXPECT_EQ(whole->getTexture(), cache.getTextureForKey("off.png"));
    // The frame made on demand is not stored, although its texture is.
    EXPECT_FALSE(frames.isSpriteFrameCached("off.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("missing.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName(""), nullptr);

    // Replacing and removing.
    SpriteFrame* other = SpriteFrame::create("off.png", Rect(0, 0, 1, 1));
    frames.addSpriteFrame(other, "/data/logo-1.png");
    // A name holds one frame, and adding a second one replaces the first.
    EXPECT_EQ(frames.getSpriteFrameByName("/data/logo-1.png"), other);
    frames.addSpriteFrame(logo, "kept");
    AutoreleasePool::getInstance().drain();
    // After the drain `other` is held by the cache alone and goes, while `inUse` still holds
    // `logo`, so "kept" stays.
    frames.removeUnusedSpriteFrames();
    EXPECT_FALSE(frames.isSpriteFrameCached("/data/logo-1.png"));
    EXPECT_TRUE(frames.isSpriteFrameCached("kept"));
    frames.removeSpriteFrameByName("kept");
    EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
    frames.addSpriteFrame(logo, "again");
    // Adding null under a name removes the entry: the count falls from 1 to 0.
    frames.addSpriteFrame(nullptr, "again");
    EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
}

}  // namespace
