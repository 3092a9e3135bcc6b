// Pictures downloaded from the resizer on loopback: what is stored and listed, which
// bodies are refused, GIF conversion by the host, merged requests, and who is called
// back when views, sprites and scenes have gone.

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/net/CCResourceLoader.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/render/TextureSurface.h"
#include "engine/nodes/Sprite.h"
#include "unit/engine_io/ImageFixtures.h"
#include "unit/net_images/ImageTestSupport.h"

using namespace imagetest;
using stage::RefPtr;

namespace {

// The tests judge a request mostly by its return value and by what arrives later. A positive value
// means a download was started. Zero means none was, because the file is already stored, the same
// file is already on its way, or a failed try is too recent. The answer itself arrives only while
// frames are stepped, so checks on delivered follow a runUntil call or settle().
class ImageDownloadTest : public ImageFixture {
protected:
    // The receiver shows each delivered picture in its sprite, as the views do.
    void showOnDelivery() {
        // A failed answer short-circuits to false before SetImage is reached. A good answer whose
        // sprite has gone passes a null node to SetImage and is expected to give false too, so
        // shown gets one entry per callback, in delivery order.
        receiver->then = [this](bool ok, CallbackValue& value) {
            shown.push_back(ok && CCResourceLoader::SetImage(value.getNode(), value.path, false));
        };
    }

    // Returns the index as parsed from disk, so a test can tell an entry that was written out from
    // one that lives only in memory. The result of the parse is not checked; a test notices a bad
    // file through the values it compares.
    Json::Value indexOnDisk() const {
        // The index file is written on the answer worker: read it once that is done.
        if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
        Json::Value index;
        FUtils::JSON::parseText(readFile(writable + "data/cache"), index);
        return index;
    }

    // Runs parallel to delivered once a handler that fills it is installed. Nothing in this class
    // clears it, so tests that loop over cases empty it together with delivered.
    std::vector<bool> shown;
};

// Copies by range, so the zero bytes that image data contains are kept; building the string from a
// char pointer would stop at the first one.
std::string bytesOf(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// -- Stored pictures ------------------------------------------------------------------------

TEST_F(ImageDownloadTest, EveryDecodingFormatIsStoredListedForFourteenDaysAndShown) {
    // Width and height differ so that swapping them anywhere on the way would show in the file
    // name or the sprite's size.
    const int w = 12, h = 9;
    const auto pixels = iotest::samplePixels(w, h, false);
    struct Case {
        const char* code;
        std::string body;
    };
    // The TIFF and WebP codes carry no extension, so the code gives no hint of the format for
    // these two.
    const std::vector<Case> cases = {
        {"poster-png.png", pngOf(w, h)},
        {"poster-jpeg.jpg", bytesOf(iotest::encodeJpeg(iotest::JpegKind::Baseline, pixels, w, h))},
        {"poster-tiff", bytesOf(iotest::encodeTiff(pixels, w, h, false, false, true, writable + "scratch.tif"))},
        {"poster-webp", bytesOf(iotest::encodeWebp(pixels, w, h, true))},
    };
    showOnDelivery();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // An encoder that returned nothing would turn the case into a test of an empty body, so
        // stop before asking.
        ASSERT_FALSE(c.body.empty());
        server.setPicture(c.code, c.body);
        delivered.clear();
        shown.clear();
        RefPtr<stage::Sprite> sprite = newSprite();

        // The index grows from 1 to 4 over the cases, so an answer left over from an earlier case
        // could not pass for the current one.
        EXPECT_GT(request(c.code, w, h, sprite.get(), ++index, "extra text"), 0);
        // The callback must not run inside request(): a view may still be setting itself up when
        // it asks.
        EXPECT_TRUE(delivered.empty());
        ASSERT_TRUE(runUntilDelivered(1));
        const Seen& seen = delivered[0];
        EXPECT_TRUE(seen.ok);
        EXPECT_EQ(seen.key, storedEntry(c.code, w, h));
        EXPECT_EQ(seen.path, storedPath(c.code, w, h));
        EXPECT_EQ(seen.index, index);
        EXPECT_EQ(seen.extra, "extra text");
        EXPECT_EQ(seen.node, sprite.get());

        // The body is stored byte for byte, not encoded again.
        EXPECT_EQ(readFile(seen.path), c.body);
        const Json::Value entry = indexOnDisk()[seen.key];
        EXPECT_EQ(entry["build"].asInt64(), kNow);
        EXPECT_EQ(entry["expired"].asInt64(), kNow + 14 * kDay);
        // The index in memory and the one on disk must agree, or an entry would change with the
        // next start.
        EXPECT_EQ(TaskDataCache::GetCacheInfo()[seen.key], entry);
        EXPECT_EQ(shown, std::vector<bool>{true});
        EXPECT_EQ(sprite->getContentSize(), stage::Size(w, h));

        // Stored now: a second cell gets it at once, without asking the service.
        RefPtr<stage::Sprite> again = newSprite();
        // The picture is put on the sprite before request() returns: the size is checked on the
        // next line with no frame stepped in between.
        EXPECT_EQ(request(c.code, w, h, again.get()), 0);
        EXPECT_EQ(again->getContentSize(), stage::Size(w, h));
        // Gives a stray second callback or download time to show up; without the wait the two
        // counts below would pass too early.
        settle();
        EXPECT_EQ(delivered.size(), 1u);
        EXPECT_EQ(server.hits(c.code), 1);
    }
    // The host's converter is for GIF bodies; none of these four formats may reach it.
    EXPECT_TRUE(converted.empty());
    EXPECT_EQ(CCResourceLoader::GetDownloadCount(), 0u);
}

TEST_F(ImageDownloadTest, ADownloadIsDecodedOnceOffTheMainThreadAndItsTextureIsReadyToDraw) {
    const int w = 6, h = 4;
    server.setPicture("ready.png", pngOf(w, h, 120));
    // A texture of an earlier file of the same name must not hide the new picture.
    const std::string path = storedPath("ready.png", w, h);
    // The file is written by hand, loaded into the texture cache under its path and then removed.
    // With no file on disk the request has to download, while the cache was last given a texture
    // of the old picture under the same key.
    stage::FileUtils::getInstance().createDirectory(writable + "data");
    stage::FileUtils::getInstance().writeFileAtomically(path, pngOf(w, h, 10));
    stage::Texture2D* earlier = stage::TextureCache::getInstance().addImage(path);
    ASSERT_NE(earlier, nullptr);
    stage::FileUtils::getInstance().removeFile(path);
    showOnDelivery();
    RefPtr<stage::Sprite> sprite = newSprite();
    EXPECT_GT(request("ready.png", w, h, sprite.get()), 0);
    ASSERT_TRUE(runUntilDelivered(1));
    ASSERT_TRUE(delivered[0].ok);
    EXPECT_EQ(readFile(path), pngOf(w, h, 120));

    // The texture came with its drawing surface made on the worker: the main thread
    // never held the straight pixels, and the sprite needed no decoding of its own.
    stage::Texture2D* texture = stage::TextureCache::getInstance().getTextureForKey(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture, earlier);
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_TRUE(texture->getPixels().empty());
    stage::TextureSurface* surface = stage::TextureSurface::of(texture);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isOpaque());
    cairo_surface_t* s = surface->surface();
    ASSERT_EQ(cairo_image_surface_get_width(s), w);
    ASSERT_EQ(cairo_image_surface_get_height(s), h);
    // The surface holds one native-endian 32-bit word per pixel, with alpha in the top byte, then
    // red, green and blue. Reading just the first pixel needs no row stride.
    const auto* first = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    // The 120 given to pngOf comes back as red, beside green 40 and blue 90, which makes
    // 0xff78285a. The earlier file was made with 10, so a stale texture would fail here. With full
    // alpha, premultiplying leaves the colour values unchanged.
    EXPECT_EQ(*first, 0xff000000u | (120u << 16) | (40u << 8) | 90u);
    // It can still be read again from its file, as every file texture can.
    EXPECT_TRUE(texture->reload());
    // Four bytes a pixel: 6 * 4 * 4 = 96. Reloading brings back the straight pixels that were
    // absent above.
    EXPECT_EQ(texture->getPixels().size(), std::size_t(w) * h * 4);
}

TEST_F(ImageDownloadTest, TheRequestIsTheResizerCallWithEscapedTokenAndCode) {
    server.setPicture("a b/c.png", pngOf(4, 3));
    RefPtr<stage::Sprite> sprite = newSprite();
    EXPECT_GT(request("a b/c.png", 208, 312, sprite.get()), 0);
    ASSERT_TRUE(runUntilDelivered(1));
    // Comparing the whole list also proves that one request was sent. In the token "/" becomes %2F
    // and "+" becomes %2B, and the space in the code becomes %20. The size is the one the cell
    // asked for, 208 by 312, not the 4 by 3 of the picture served.
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/content/image/resize?&access_token=tok%2Fen%2B1"
                                                         "&imagecode=a%20b%2Fc.png&width=208&height=312"});
    // The transfer statistics reach the data manager, as for every service call.
    EXPECT_EQ(manager.getResponseInfo().bytesDownloaded, static_cast<double>(pngOf(4, 3).size()));
}

TEST_F(ImageDownloadTest, LogsNeverShowTheToken) {
    std::vector<std::string> lines;
    stage::setLogSink([&](stage::LogLevel, const std::string&, const std::string& message) { lines.push_back(message); });
    CCResourceLoader::s_bShowLog = true;
    RefPtr<stage::Sprite> sprite = newSprite();
    // No picture is set for this code, so the service answers 404 and both the request line and
    // the failure line get logged.
    request("unknown-code", 10, 10, sprite.get());
    ASSERT_TRUE(runUntilDelivered(1));
    stage::setLogSink({});

    bool requestLogged = false, failureLogged = false;
    for (const std::string& line : lines) {
        // The token is looked for both escaped and raw, and by its first part, so a shortened
        // token would be found as well.
        EXPECT_EQ(line.find("tok%2Fen"), std::string::npos) << line;
        EXPECT_EQ(line.find("tok/en"), std::string::npos) << line;
        // Calling rfind with position 0 can match only at the start of the line, so this is a
        // prefix test.
        requestLogged |= line.rfind("doGetSpriteImage: ", 0) == 0;
        failureLogged |= line.rfind("ResourceLoader::onDownloadFileTaskFail: (404)", 0) == 0;
    }
    // Without these two checks the test would also pass with logging switched off, when no line
    // could contain the token.
    EXPECT_TRUE(requestLogged);
    EXPECT_TRUE(failureLogged);
}

// -- Refused bodies -------------------------------------------------------------------------

TEST_F(ImageDownloadTest, ABodyThatIsNoPictureIsNeitherStoredNorListed) {
    // The truncated and signature-only cases are cut from this valid picture, so they begin like a
    // real PNG and can be refused only by looking past the signature.
    const std::string png = pngOf(30, 20);
    struct Case {
        const char* name;
        ImageServer::Answer answer;
    };
    // The first five cases answer 200, so the body alone has to give them away. In the 404 case it
    // is the reverse: the body is a good picture and the status must refuse it.
    const std::vector<Case> cases = {
        {"text page with status 200", {200, "<html><body>Service busy</body></html>", "text/html"}},
        {"json error with status 200", {200, R"({"status":{"code":"EA001"}})", "application/json"}},
        {"truncated png", {200, png.substr(0, png.size() / 2), "image/png"}},
        {"png signature only", {200, png.substr(0, 8), "image/png"}},
        {"empty body", {200, "", "image/png"}},
        {"picture with status 404", {404, png, "image/png"}},
        {"server error", {500, "oops", "text/plain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A code of its own for each case keeps the retry pause and the hit count of one case out
        // of the next.
        const std::string code = std::string("refused ") + c.name;
        server.setAnswer(code, c.answer);
        delivered.clear();
        RefPtr<stage::Sprite> sprite = newSprite();

        EXPECT_GT(request(code, 30, 20, sprite.get(), 7), 0);
        ASSERT_TRUE(runUntilDelivered(1));
        EXPECT_FALSE(delivered[0].ok);
        // A failed answer still names the path the file would have had and returns the caller's
        // index, so a view can tell which cell failed.
        EXPECT_EQ(delivered[0].path, storedPath(code, 30, 20));
        EXPECT_EQ(delivered[0].index, 7);
        EXPECT_FALSE(exists(delivered[0].path));
        EXPECT_FALSE(TaskDataCache::GetCacheInfo().isMember(delivered[0].key));
        EXPECT_EQ(sprite->getTexture(), nullptr);

        // Nothing was kept, so a later cell asks again: after a short pause, so that a
        // failing service is not asked on every layout.
        EXPECT_EQ(request(code, 30, 20, sprite.get()), 0);
        settle();
        EXPECT_EQ(delivered.size(), 1u) << "a request within the pause is not answered";
        ASSERT_TRUE(runPastRetryPause());
        EXPECT_GT(request(code, 30, 20, sprite.get()), 0);
        ASSERT_TRUE(runUntilDelivered(2));
        // One hit for the first try and one for the try after the pause; the request in between
        // never reached the service.
        EXPECT_EQ(server.hits(code), 2);
    }
    EXPECT_TRUE(converted.empty());
}

// -- GIF --------------------------------------------------------------------------------------

TEST_F(ImageDownloadTest, AGifIsStoredThenConvertedByTheHostBeforeTheCallback) {
    std::string gif87 = gif89a();
    // Both signatures are six bytes long, so replacing one with the other leaves the rest of the
    // file where it was.
    gif87.replace(0, 6, "GIF87a");
    struct Case {
        const char* code;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"anim.gif", gif89a()},
        {"old.gif", gif87},
        // The signature is looked for anywhere in the body.
        {"wrapped", "\x01\x02junk" + gif89a()},
    };
    // Notes how many conversions had been made when the callback ran: 1 means the host had
    // finished before the view was told, 0 would mean the view was called too early.
    std::vector<std::size_t> convertedAtCallback;
    receiver->then = [&](bool ok, CallbackValue& value) {
        convertedAtCallback.push_back(converted.size());
        shown.push_back(ok && CCResourceLoader::SetImage(value.getNode(), value.path, false));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        server.setPicture(c.code, c.body, "image/gif");
        delivered.clear();
        converted.clear();
        convertedHeads.clear();
        convertedAtCallback.clear();
        shown.clear();
        RefPtr<stage::Sprite> sprite = newSprite();

        EXPECT_GT(request(c.code, 3, 2, sprite.get()), 0);
        ASSERT_TRUE(runUntilDelivered(1));
        EXPECT_TRUE(delivered[0].ok);
        EXPECT_EQ(converted, std::vector<std::string>{delivered[0].path});
        // The bytes the host found at the head of the file are those of the body as sent. For the
        // wrapped case they are the six junk bytes in front of the signature, so the prefix is not
        // stripped before the file is handed over.
        EXPECT_EQ(convertedHeads, std::vector<std::string>{c.body.substr(0, 6)});
        EXPECT_EQ(convertedAtCallback, std::vector<std::size_t>{1});
        EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember(delivered[0].key));
        // The host's PNG is what the sprite shows.
        EXPECT_EQ(shown, std::vector<bool>{true});
        EXPECT_EQ(sprite->getContentSize(), stage::Size(3, 2));
    }
}

TEST_F(ImageDownloadTest, AGifStaysAsItIsWhenTheHostCannotConvert) {
    // With no handler the conversion cannot take place, yet the download still counts as a
    // success: ok reports that the file was stored, not that the engine can draw it.
    bridge->removeHandler(HostMethods::kDoGifConverPng);
    server.setPicture("anim.gif", gif89a(), "image/gif");
    showOnDelivery();
    RefPtr<stage::Sprite> sprite = newSprite();
    request("anim.gif", 1, 1, sprite.get());
    ASSERT_TRUE(runUntilDelivered(1));
    EXPECT_TRUE(delivered[0].ok);
    EXPECT_EQ(readFile(delivered[0].path), gif89a());
    // The engine does not decode GIF: the cell keeps its placeholder.
    EXPECT_EQ(shown, std::vector<bool>{false});
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

// -- Merged requests ------------------------------------------------------------------------

TEST_F(ImageDownloadTest, RequestsForTheSameFileShareOneDownloadAndAreAnsweredInOrder) {
    server.setPicture("shared.png", pngOf(20, 30));
    server.setPicture("other.png", pngOf(20, 30));
    showOnDelivery();
    RefPtr<stage::Sprite> first = newSprite(), second = newSprite(), third = newSprite(), bigger = newSprite(),
                          other = newSprite();

    // No frame is stepped between these requests, so the first download is still under way when
    // the second and third ask for its file and join it.
    EXPECT_GT(request("shared.png", 20, 30, first.get(), 1, "a"), 0);
    EXPECT_EQ(request("shared.png", 20, 30, second.get(), 2, "b"), 0);
    EXPECT_EQ(request("shared.png", 20, 30, third.get(), 3, "c"), 0);
    // Another size is another file, and another code another download.
    EXPECT_GT(request("shared.png", 40, 60, bigger.get(), 4, "d"), 0);
    EXPECT_GT(request("other.png", 20, 30, other.get(), 5, "e"), 0);
    const std::string path = storedPath("shared.png", 20, 30);
    // The requester that started the download is not counted as waiting: three asked for this
    // file, two wait. The three downloads are shared.png at 20x30 and at 40x60, and other.png.
    EXPECT_EQ(CCResourceLoader::GetWaitingCount(path), 2u);
    EXPECT_EQ(CCResourceLoader::GetDownloadCount(), 3u);

    ASSERT_TRUE(runUntilDelivered(5));
    ASSERT_TRUE(runUntilIdle());
    // Hits are counted by code, whatever the size, so the two sizes of shared.png add up to 2.
    EXPECT_EQ(server.hits("shared.png"), 2);
    EXPECT_EQ(server.hits("other.png"), 1);
    std::vector<int> sharedOrder;
    for (const Seen& seen : delivered) {
        EXPECT_TRUE(seen.ok);
        // Separate downloads may finish in any order, so the order is checked only among the
        // requesters of one file.
        if (seen.path == path) sharedOrder.push_back(seen.index);
    }
    EXPECT_EQ(sharedOrder, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shown, std::vector<bool>(5, true));
    for (const auto* sprite : {&first, &second, &third, &other}) EXPECT_EQ((*sprite)->getContentSize(), stage::Size(20, 30));
    EXPECT_EQ(CCResourceLoader::GetWaitingCount(path), 0u);
}

TEST_F(ImageDownloadTest, AFailedSharedDownloadFailsEveryWaitingRequester) {
    RefPtr<stage::Sprite> a = newSprite(), b = newSprite();
    EXPECT_GT(request("gone.png", 20, 30, a.get(), 1), 0);
    EXPECT_EQ(request("gone.png", 20, 30, b.get(), 2), 0);
    ASSERT_TRUE(runUntilDelivered(2));
    // Two callers are told of the failure, but the service was asked once.
    EXPECT_EQ(server.hits("gone.png"), 1);
    EXPECT_FALSE(delivered[0].ok);
    EXPECT_FALSE(delivered[1].ok);
    EXPECT_EQ(delivered[0].index, 1);
    EXPECT_EQ(delivered[1].index, 2);
    EXPECT_EQ(CCResourceLoader::GetDownloadCount(), 0u);
}

TEST_F(ImageDownloadTest, ARequesterAskingAgainFromItsCallbackNeverJoinsTheFinishedDownload) {
    RefPtr<stage::Sprite> sprite = newSprite();
    int asked = 0;
    std::vector<long> ids;
    receiver->then = [&](bool ok, CallbackValue& value) {
        // The counter limits the repeat to the first answer; the good answer at the end must not
        // ask again. The request is made inside the callback, while the failed download is still
        // being answered, which is the moment when it could wrongly join it.
        if (asked++ == 0) ids.push_back(request("flaky.png", 8, 8, value.getNode(), value.index + 1));
        if (ok) CCResourceLoader::SetImage(value.getNode(), value.path, false);
    };
    request("flaky.png", 8, 8, sprite.get(), 1);
    ASSERT_TRUE(runUntilDelivered(1));
    // The first answer failed; the repeat joined nothing and, within the pause after the
    // failure, was not sent.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], 0);
    // A zero id could also mean that the repeat had joined a download, so the count has to show
    // that none is left to join.
    EXPECT_EQ(CCResourceLoader::GetDownloadCount(), 0u);
    server.setPicture("flaky.png", pngOf(8, 8));
    ASSERT_TRUE(runPastRetryPause());
    EXPECT_GT(request("flaky.png", 8, 8, sprite.get(), 2), 0);
    ASSERT_TRUE(runUntilDelivered(2));
    EXPECT_TRUE(delivered[1].ok);
    EXPECT_EQ(delivered[1].index, 2);
    // The failed first try and the last request; the repeat from the callback was never sent.
    EXPECT_EQ(server.hits("flaky.png"), 2);
    EXPECT_EQ(sprite->getContentSize(), stage::Size(8, 8));
}

// -- The 14-day rule ------------------------------------------------------------------------

TEST_F(ImageDownloadTest, AnExpiredPictureIsShownUntilTheNextStartThenFetchedAgain) {
    struct Case {
        long days;
        bool removedAtStart;
    };
    // One day either side of the 14-day limit.
    for (const Case& c : {Case{13, false}, Case{15, true}}) {
        SCOPED_TRACE(c.days);
        const std::string code = "aging-" + std::to_string(c.days) + ".png";
        // The previous case moved the clock on, so set it back before the picture is stored; its
        // expiry is counted from this moment.
        FClock::setFixedNow(kNow);
        server.setPicture(code, pngOf(8, 8));
        delivered.clear();
        showOnDelivery();
        RefPtr<stage::Sprite> sprite = newSprite();
        request(code, 8, 8, sprite.get());
        ASSERT_TRUE(runUntilDelivered(1));
        const std::string path = storedPath(code, 8, 8);
        ASSERT_TRUE(exists(path));

        FClock::setFixedNow(kNow + c.days * kDay);
        RefPtr<stage::Sprite> later = newSprite();
        // Even on day 15 the stored file is used at once: a request does not look at the expiry.
        EXPECT_EQ(request(code, 8, 8, later.get()), 0);
        EXPECT_EQ(later->getContentSize(), stage::Size(8, 8));

        // The next start cleans the store; the service now draws the picture anew.
        TaskDataCache::LoadCacheInfo();
        EXPECT_EQ(exists(path), !c.removedAtStart);
        EXPECT_EQ(TaskDataCache::GetCacheInfo().isMember(storedEntry(code, 8, 8)), !c.removedAtStart);
        // The new picture is 9x9 although 8x8 is asked for, so its size tells it apart from the
        // old file and from a texture of it.
        server.setPicture(code, pngOf(9, 9));
        RefPtr<stage::Sprite> afterStart = newSprite();
        const long id = request(code, 8, 8, afterStart.get());
        if (!c.removedAtStart) {
            EXPECT_EQ(id, 0);
            EXPECT_EQ(server.hits(code), 1);
            continue;
        }
        EXPECT_GT(id, 0);
        ASSERT_TRUE(runUntilDelivered(2));
        EXPECT_EQ(server.hits(code), 2);
        // The 14 days run again from the second download: 15 + 14 = 29 days after kNow, not the 14
        // of the first entry.
        EXPECT_EQ(TaskDataCache::GetCacheInfo()[storedEntry(code, 8, 8)]["expired"].asInt64(),
                  kNow + (c.days + 14) * kDay);
        // The new file is shown, not a texture decoded from the old one.
        EXPECT_EQ(afterStart->getContentSize(), stage::Size(9, 9));
    }
}

// -- Who is called back -----------------------------------------------------------------------

TEST_F(ImageDownloadTest, ASpriteReleasedBeforeItsPictureArrivesIsNeverTouched) {
    server.setPicture("poster.png", pngOf(10, 10));
    showOnDelivery();
    RefPtr<stage::Sprite> doomed = newSprite(), kept = newSprite();
    // The sprite that will be released belongs to the request that starts the download, so letting
    // it go must not cost the second requester its picture.
    request("poster.png", 10, 10, doomed.get(), 1);
    request("poster.png", 10, 10, kept.get(), 2);
    doomed.reset();
    step();  // the autorelease pool lets it go

    ASSERT_TRUE(runUntilDelivered(2));
    // The answer is still a success and the view is still called; only the node is missing, which
    // the view has to allow for.
    EXPECT_TRUE(delivered[0].ok);
    EXPECT_EQ(delivered[0].node, nullptr);
    EXPECT_TRUE(delivered[0].nodeExpired);
    EXPECT_EQ(delivered[1].node, kept.get());
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(kept->getContentSize(), stage::Size(10, 10));
}

TEST_F(ImageDownloadTest, AViewWhoseSceneHasLeftIsNotCalledButThePictureIsKept) {
    server.setPicture("banner.png", pngOf(16, 8));
    RefPtr<stage::Sprite> sprite = newSprite();
    request("banner.png", 16, 8, sprite.get());
    leaveScene();
    // No callback is expected, so there is no delivery to wait for; the test waits for the client
    // to finish instead.
    ASSERT_TRUE(runUntilIdle());
    settle();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // Leaving the scene silences the callback but does not cancel the work, so the next view to
    // ask finds the file stored.
    EXPECT_TRUE(exists(storedPath("banner.png", 16, 8)));
    EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember(storedEntry("banner.png", 16, 8)));
}

TEST_F(ImageDownloadTest, RequestersOfTheNextSceneStillGetAPictureTheLeftViewAskedFor) {
    server.setPicture("poster.png", pngOf(10, 10));
    std::vector<Seen> nextLog;
    RefPtr<Receiver> nextView(Receiver::create(&nextLog));
    RefPtr<stage::Scene> next(stage::Scene::create());
    RefPtr<stage::Sprite> oldCell = newSprite(), newCell = newSprite();

    EXPECT_GT(request("poster.png", 10, 10, oldCell.get(), 1, "", scene.get(), receiver.get()), 0);
    // The guard scene is not running yet when this request joins. It is enough that it runs when
    // the answer is delivered.
    EXPECT_EQ(request("poster.png", 10, 10, newCell.get(), 2, "", next.get(), nextView.get()), 0);
    stage::Director::getInstance()->replaceScene(next.get());
    // Waits on the new view's own log, since delivered, the log of the view that left, has to stay
    // empty.
    ASSERT_TRUE(runUntil([&] { return !nextLog.empty(); }));
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(delivered.empty());
    ASSERT_EQ(nextLog.size(), 1u);
    EXPECT_TRUE(nextLog[0].ok);
    EXPECT_EQ(nextLog[0].index, 2);
    EXPECT_EQ(server.hits("poster.png"), 1);
}

TEST_F(ImageDownloadTest, ADeadViewOrAnUnguardedRequestAreHandledSafely) {
    server.setPicture("poster.png", pngOf(10, 10));
    // Its log outlives it, so a call after its death would show.
    std::vector<Seen> deadLog;
    RefPtr<Receiver> deadView(Receiver::create(&deadLog));
    RefPtr<stage::Sprite> a = newSprite(), b = newSprite();

    request("poster.png", 10, 10, a.get(), 1, "", scene.get(), deadView.get());
    // No guard scene: delivered whatever runs.
    request("poster.png", 10, 10, b.get(), 2, "", nullptr, receiver.get());
    // The dying view started the shared download, so the second requester's answer must not depend
    // on the first one being alive.
    deadView.reset();
    leaveScene();
    ASSERT_TRUE(runUntilDelivered(1));
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(deadLog.empty());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].index, 2);
    EXPECT_TRUE(delivered[0].ok);
}

TEST_F(ImageDownloadTest, ForgettingTheQueueDropsEveryAnswerOnItsWay) {
    server.setPicture("poster.png", pngOf(10, 10));
    RefPtr<stage::Sprite> a = newSprite(), b = newSprite();
    request("poster.png", 10, 10, a.get(), 1);
    request("poster.png", 10, 10, b.get(), 2);
    CCResourceLoader::ClearQueue();
    // The count drops to zero at once, before any frame is stepped. The client is then run until
    // idle, so that an answer still on its way has the chance to arrive and be seen.
    EXPECT_EQ(CCResourceLoader::GetDownloadCount(), 0u);
    ASSERT_TRUE(runUntilIdle());
    settle();
    EXPECT_TRUE(delivered.empty());
}

}  // namespace
