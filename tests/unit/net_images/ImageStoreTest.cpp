// Where pictures are stored and how a stored picture reaches a sprite, without any
// transfer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/net/ApiResourceLoader.h"
#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/FUtils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "unit/net_images/ImageTestSupport.h"

using namespace imagetest;
using stage::RefPtr;

namespace {

class ImageStoreTest : public ImageFixture {};

// Expected names are built with the same md5 helper, so the table pins what goes into the digest
// and which extension follows it, not the digest algorithm itself.
TEST(ImageStoreNames, AreTheDigestOfCodeAndSizeWithThePlainExtension) {
    using FUtils::Codec::md5;
    struct Case {
        const char* code;
        int width, height;
        std::string expected;
    };
    // The size joins the digest only when both sides are positive: 208 x 312 digests
    // "poster.jpg,208,312", while 0 x 312, 208 x 0 and -5 x -5 fall back to the bare code and
    // share one name. The digest covers the whole code with its query, but the extension is cut
    // before the "?", so "a.b?x=1.2" ends in ".b" and not in ".2".
    const std::vector<Case> cases = {
        {"poster.jpg", 208, 312, md5("poster.jpg,208,312") + ".jpg"},
        {"poster.jpg", 0, 312, md5("poster.jpg") + ".jpg"},
        {"poster.jpg", 208, 0, md5("poster.jpg") + ".jpg"},
        {"poster.jpg", -5, -5, md5("poster.jpg") + ".jpg"},
        {"IMG000123", 312, 468, md5("IMG000123,312,468")},
        {"logo.png?v=2", 100, 100, md5("logo.png?v=2,100,100") + ".png"},
        {"a.b?x=1.2", 1, 1, md5("a.b?x=1.2,1,1") + ".b"},
        {"archive.tar.gz", 0, 0, md5("archive.tar.gz") + ".gz"},
        {"name.", 0, 0, md5("name.")},
        // Codes come from the service: nothing but a plain word may reach the name.
        {"dir.v2/poster", 0, 0, md5("dir.v2/poster")},
        {"x./../../etc", 0, 0, md5("x./../../etc")},
        {"x.j%2Fp", 0, 0, md5("x.j%2Fp")},
        {"x.abcdefghij", 0, 0, md5("x.abcdefghij")},
        {"", 0, 0, md5("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CCResourceLoader::GetStoredFileName(c.code, c.width, c.height), c.expected);
    }
    // Two sizes of one code need two names, or the picture stored last would be shown for both.
    EXPECT_NE(CCResourceLoader::GetStoredFileName("poster.jpg", 0, 0),
              CCResourceLoader::GetStoredFileName("poster.jpg", 208, 312));
}

TEST(ImageStoreNames, ExtensionIsTheLastDotOfTheLastSegmentBeforeTheQuery) {
    // A dot counts only in the last path segment and before the query, so "dir.x/noext" and
    // "a?b.c" have no extension. A leading dot does count: ".hidden" gives "hidden".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"poster.jpg", "jpg"},     {"http://h/p/a.png?w=1", "png"}, {"a.b.c", "c"},
        {"noext", ""},             {"dir.x/noext", ""},             {"a?b.c", ""},
        {"", ""},                  {".hidden", "hidden"},
    };
    for (const auto& [url, ext] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(CCResourceLoader::GetFileExtnameFromUrl(url), ext);
    }
}

TEST_F(ImageStoreTest, ExistExternalStorageNamesTheEntryAndCreatesTheFolder) {
    // The key is read and written: it goes in as the image code and comes back as the entry name
    // under "data/". That is why it is set to the code again before each later lookup.
    std::string key = "poster.jpg";
    std::string path;
    // The folder has to be absent here, otherwise finding it after the lookup would prove nothing.
    ASSERT_FALSE(exists(writable + "data"));
    EXPECT_FALSE(CCResourceLoader::existExternalStorage(key, 208, 312, path));
    const std::string name = CCResourceLoader::GetStoredFileName("poster.jpg", 208, 312);
    EXPECT_EQ(key, "data/" + name);
    EXPECT_EQ(path, writable + "data/" + name);
    EXPECT_TRUE(exists(writable + "data"));

    // The path still holds what the failed lookup returned, so the file lands exactly where the
    // next lookup searches.
    ASSERT_TRUE(stage::FileUtils::getInstance().writeFileAtomically(path, pngOf(4, 4)));
    key = "poster.jpg";
    EXPECT_TRUE(CCResourceLoader::existExternalStorage(key, 208, 312, path));
    key = "poster.jpg";
    // Size 0 x 0 leads to the name of the bare code, which the file stored for 208 x 312 does not
    // answer.
    EXPECT_FALSE(CCResourceLoader::existExternalStorage(key, 0, 0, path));
}

TEST_F(ImageStoreTest, AStoredPictureIsAppliedAtOnceWithoutRequestOrCallback) {
    const std::string path = storedPath("on-disk", 6, 4);
    std::string key = "on-disk";
    std::string ignored;
    // Called for the data folder it creates before the file is written there; its answer and both
    // outputs are not used.
    CCResourceLoader::existExternalStorage(key, 6, 4, ignored);
    ASSERT_TRUE(stage::FileUtils::getInstance().writeFileAtomically(path, pngOf(6, 4)));

    RefPtr<stage::Sprite> sprite = newSprite();
    // A return of 0 means no download was started. The texture is checked before any frame runs,
    // which proves that the sprite was filled inside the call.
    EXPECT_EQ(request("on-disk", 6, 4, sprite.get(), 3, "x"), 0);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), stage::Size(6, 4));
    // Gives a stray request or callback several HTTP ticks to show up before the counts are
    // checked.
    settle();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(server.hits("on-disk"), 0);
    EXPECT_EQ(CCResourceLoader::GetDownloadCount(), 0u);
}

TEST_F(ImageStoreTest, AnEmptyCodeAsksForNothing) {
    RefPtr<stage::Sprite> sprite = newSprite();
    EXPECT_EQ(request("", 208, 312, sprite.get()), 0);
    settle();
    EXPECT_TRUE(server.targets().empty());
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST_F(ImageStoreTest, SetImageFillsOnlyANodeOfTheAskedKind) {
    const std::string path = writable + "picture.png";
    ASSERT_TRUE(stage::FileUtils::getInstance().writeFileAtomically(path, pngOf(5, 7)));
    const std::string notPicture = writable + "text.png";
    ASSERT_TRUE(stage::FileUtils::getInstance().writeFileAtomically(notPicture, std::string("<html>")));

    // The last argument of SetImage names the kind asked for: false wants a Sprite, true a
    // Scale9Sprite. A node of the other kind is refused even when the picture is good.
    RefPtr<stage::Sprite> sprite = newSprite();
    RefPtr<stage::Scale9Sprite> nine(stage::Scale9Sprite::create());
    RefPtr<stage::Node> plain(stage::Node::create());

    EXPECT_FALSE(CCResourceLoader::SetImage(nullptr, path, false));
    EXPECT_FALSE(CCResourceLoader::SetImage(sprite.get(), "", false));
    EXPECT_FALSE(CCResourceLoader::SetImage(plain.get(), path, false));
    EXPECT_FALSE(CCResourceLoader::SetImage(nine.get(), path, false));
    EXPECT_FALSE(CCResourceLoader::SetImage(sprite.get(), path, true));
    EXPECT_FALSE(CCResourceLoader::SetImage(sprite.get(), notPicture, false));
    // A refused call must also leave the node untouched, including the one that got a file with no
    // picture in it.
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(nine->getTexture(), nullptr);

    EXPECT_TRUE(CCResourceLoader::SetImage(sprite.get(), path, false));
    EXPECT_EQ(sprite->getContentSize(), stage::Size(5, 7));
    EXPECT_TRUE(CCResourceLoader::SetImage(nine.get(), path, true));
    ASSERT_NE(nine->getTexture(), nullptr);
    EXPECT_EQ(nine->getOriginalSize(), stage::Size(5, 7));
}

TEST_F(ImageStoreTest, TheUrlEscapesTokenAndCodeAndEndsWithTheSize) {
    // Reserved characters in the token and code are percent-encoded, so the "&" and "=" of "to
    // ken&=" cannot start a parameter of their own. The sizes are written as given, even 0 and -1.
    EXPECT_EQ(ApiResourceLoader::GetImageUrl("to ken&=", "a b/c.jpg", 208, 312),
              server.baseUrl() + "image/resize?&access_token=to%20ken%26%3D&imagecode=a%20b%2Fc.jpg&width=208&height=312");
    EXPECT_EQ(ApiResourceLoader::GetImageUrl("", "x", 0, -1),
              server.baseUrl() + "image/resize?&access_token=&imagecode=x&width=0&height=-1");
}

}  // namespace
