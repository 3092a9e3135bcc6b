// The desktop host's answers to host methods: GIF conversion, alerts, the device token,
// the "now playing" card.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/platform/AlertResult.h"
#include "Classes/platform/HostBridge.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/GLView.h"
#include "engine/io/Image.h"
#include "engine/render/Canvas.h"
#include "host/desktop/HostBehaviours.h"

namespace {

// A 4 x 2 GIF: red, green, blue and a transparent pixel on top, all red below.
std::string writeGif(const std::string& path) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return "cannot open";
    // GifMakeMapObject accepts only a power of two as the number of colours. Index 3 is the one
    // made transparent below.
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, 4, 2, 2, 0, map);
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 3;
    GifByteType ext[4];
    std::size_t n = EGifGCBToExtension(&gcb, ext);
    // A graphics control block applies to the image that follows it, so it must be written before
    // the image descriptor.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    // Without a colour map of its own the image uses the screen's map.
    EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
    GifPixelType row1[4] = {0, 1, 2, 3}, row2[4] = {0, 0, 0, 0};
    EGifPutLine(gif, row1, 4);
    EGifPutLine(gif, row2, 4);
    EGifCloseFile(gif, &error);
    // The screen descriptor took its own copy of the map, so closing the file does not free this
    // one.
    GifFreeMapObject(map);
    return "";
}

}  // namespace

TEST(HostBehaviours, GifIsConvertedToPngInPlace) {
    std::string path = testing::TempDir() + "/poster.gif";
    ASSERT_EQ(writeGif(path), "");
    ASSERT_TRUE(desktop::HostBehaviours::convertGifToPng(path));
    stage::Image png;
    // The same path is read back: the file keeps its .gif name while its content is now PNG.
    ASSERT_TRUE(png.initWithImageFile(path));
    EXPECT_EQ(png.getFormat(), stage::Image::Format::Png);
    ASSERT_EQ(png.getWidth(), 4);
    ASSERT_EQ(png.getHeight(), 2);
    // Four bytes per pixel, so pixel x of the top row starts at 4x: p[4] opens the green pixel,
    // and p[15] = 3 * 4 + 3 is the alpha of the fourth.
    const auto& p = png.getData();
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<int>{p[4], p[5], p[6]}), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(p[15], 0);  // the transparent pixel
    EXPECT_FALSE(desktop::HostBehaviours::convertGifToPng(testing::TempDir() + "/missing.gif"));
}

TEST(HostBehaviours, AlertButtonsSpeakTheAppsLanguage) {
    struct Case {
        const char* list;
        std::vector<std::string> buttons;
    };
    // An empty list falls back to the confirm button, known English names are translated, other
    // names pass through unchanged, and the empty entry between two commas is dropped.
    for (const Case& c : {Case{"", {"確定"}}, Case{"OK", {"確定"}}, Case{"OK,Cancel", {"確定", "取消"}},
                          Case{"確定,取消", {"確定", "取消"}}, Case{"重試,,Cancel", {"重試", "取消"}}}) {
        EXPECT_EQ(desktop::HostBehaviours::alertButtons(c.list), c.buttons) << c.list;
    }
    // An alert the app opens without buttons offers the one confirm button.
    InProcessHostBridge& bridge = InProcessHostBridge::installNew();
    desktop::HostBehaviours host;
    host.install(bridge, Json::Value(Json::objectValue));
    HostBridge::current().callVoid(HostMethods::kShowAlert, {"我的收藏", "目前沒有收藏", "", ""});
    EXPECT_EQ(host.alertButtonNames(), std::vector<std::string>{"確定"});
    HostBridge::install(nullptr);
}

TEST(HostBehaviours, AlertAnswerReachesTheAlertsObserversAndTokenArrivesOnALaterFrame) {
    InProcessHostBridge& bridge = InProcessHostBridge::installNew();
    desktop::HostBehaviours host;
    Json::Value device(Json::objectValue);
    device["deviceToken"] = "tok-123";
    host.install(bridge, device);

    std::vector<std::string> natives;
    // Keeps only the calls towards the app, as the method name plus its first argument.
    HostBridge::setObserver([&](const HostCallRecord& r) {
        if (r.direction == HostCallRecord::Direction::ToNative) {
            natives.push_back(r.method + (r.args.empty() ? "" : ":" + r.args[0].asString()));
        }
    });

    std::string error;
    // With no alert open there is nothing to answer, so even index 0 is refused.
    EXPECT_FALSE(host.answerAlert(0, error));
    // The third argument is the name of the notification that carries the answer; the observer
    // below listens for it.
    HostBridge::current().callVoid(HostMethods::kShowAlert, {"標題", "訊息", "leaveBox", "確定,取消"});
    ASSERT_TRUE(host.hasAlert());
    EXPECT_EQ(host.alertButtonCount(), 2);
    // Two buttons have the indexes 0 and 1. The refused 2 leaves the alert open, as the accepted
    // answer further down shows.
    EXPECT_FALSE(host.answerAlert(2, error));
    // Starts at -1, which is no button index, so an observer that never ran cannot pass for an
    // answer.
    int answered = -1;
    stage::NotificationCenter::getInstance().addObserver(nullptr, "leaveBox", [&](stage::Ref* r) {
        if (auto* result = dynamic_cast<AlertResult*>(r)) answered = result->getButtonIndex();
    });
    // The observer runs before this call returns, which is why the answer can be checked on the
    // next line.
    EXPECT_TRUE(host.answerAlert(1, error));
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(host.hasAlert());
    // The observer holds a reference to a local variable, so it must be gone before the test
    // returns.
    stage::NotificationCenter::getInstance().removeAllObservers(nullptr);

    natives.clear();
    HostBridge::current().callVoid(HostMethods::kPushNotificationUpdateDeviceToken, {"member", "cuid"});
    EXPECT_TRUE(natives.empty());  // never inside the call
    // A single frame is enough to deliver the token given at install.
    host.onFrame(1.0);
    EXPECT_EQ(natives, (std::vector<std::string>{"nativePushNotificationObtainDeviceToken:tok-123"}));
    // Removed for the same reason: the lambda refers to the local list.
    HostBridge::setObserver(nullptr);
    HostBridge::install(nullptr);
}

namespace {

// How many rows in [from, to) the overlays drew on, over a plain ground.
struct OverlayProbe {
    stage::Color4B ground{10, 20, 30, 255};
    stage::Canvas canvas{640, 1136};
    int rowsTouched(int from, int to) const {
        int touched = 0;
        for (int y = from; y < to; ++y) {
            // Looking at every fourth column is enough for anything at least four pixels wide; the
            // break counts a row once however much of it is covered.
            for (int x = 0; x < 640; x += 4) {
                // Alpha is not compared, and drawing in exactly the ground colour would count as
                // untouched.
                const stage::Color4B p = canvas.getPixel(x, y);
                if (p.r != ground.r || p.g != ground.g || p.b != ground.b) {
                    ++touched;
                    break;
                }
            }
        }
        return touched;
    }
};

// The record travels as JSON text in a single argument, as the host method takes it.
void playRecord(const char* linkType, bool scaleView) {
    Json::Value record;
    record["VideoName"] = "長青戲劇台";
    record["Url"] = "http://127.0.0.1:1/media/live/ch000003/mobileSmil.m3u8";
    record["LinkType"] = linkType;
    record["ScaleView"] = scaleView;
    HostBridge::current().callVoid(HostMethods::kPlayVideo, {record.toStyledString()});
}

}  // namespace

TEST(HostBehaviours, NowPlayingCardStaysClearOfTheControls) {
    // Matches the probe's canvas, so rows and click points share one coordinate system.
    stage::GLView::getInstance()->setFrameSize(640, 1136);
    InProcessHostBridge& bridge = InProcessHostBridge::installNew();
    desktop::HostBehaviours host;
    host.install(bridge, Json::Value(Json::objectValue));
    EXPECT_FALSE(host.isPlayerShown());

    // A channel plays full screen on a device: here a card stands on the bottom bar,
    // clear of the top bars and the carousel above and of the menu button in the bar.
    playRecord("channel", false);
    EXPECT_TRUE(host.isPlayerShown()) << "the card takes the back key as the player would";
    OverlayProbe live;
    live.canvas.clear(live.ground);
    host.drawOverlays(live.canvas, 0);
    EXPECT_EQ(live.rowsTouched(0, 860), 0);
    EXPECT_EQ(live.rowsTouched(1136 - 120, 1136), 0);
    // All 120 rows of this band must be covered. The rows from 860 to 880 and from 1000 to 1016
    // are left unchecked, so the card's exact edges may move within them.
    EXPECT_EQ(live.rowsTouched(880, 1000), 120);
    EXPECT_TRUE(host.isOnPlayerClose(610, 895)) << "its close control is its top-right corner";
    EXPECT_FALSE(host.isOnPlayerClose(600, 30)) << "not over the top bar's right button";
    EXPECT_FALSE(host.isOnPlayerClose(300, 950));

    // A video the app lets the player scale plays in the app's player area: the band
    // under the top bar, 360 high, leaving the top bar and the tabs below it free.
    playRecord("vod", true);
    // A new probe, because the first canvas still holds the card drawn for the channel.
    OverlayProbe vod;
    vod.canvas.clear(vod.ground);
    host.drawOverlays(vod.canvas, 0);
    EXPECT_EQ(vod.rowsTouched(0, 88), 0);
    // The band runs from 88 to 88 + 360 = 448, and every row in it must be drawn on.
    EXPECT_EQ(vod.rowsTouched(88, 448), 360);
    EXPECT_EQ(vod.rowsTouched(448, 1136), 0);
    EXPECT_TRUE(host.isOnPlayerClose(620, 100));
    // The second video took the place of the first without a close in between, so the old card's
    // close point no longer answers.
    EXPECT_FALSE(host.isOnPlayerClose(610, 895));

    host.closePlayer();
    // The close control goes with the player: the point that hit it a moment ago now misses.
    EXPECT_FALSE(host.isOnPlayerClose(620, 100));
    EXPECT_FALSE(host.isPlayerShown());
    HostBridge::install(nullptr);
}
