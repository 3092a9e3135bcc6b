/*
 * Plays the device's part for the app: handlers put on the bridge turn its calls into a player, a
 * web view, a notice and an alert held as plain state, which drawOverlays() paints over the
 * rendered scene. Each change to what is drawn goes through panelsChanged(). Requests for the push
 * token and for the player's removal only raise a flag, and the next onFrame() answers them
 * outside the bridge call. onFrame() also keeps the clock that notices are timed by. The handlers
 * hold this object's address, so it must live as long as they can be called.
 */
#include "host/desktop/HostBehaviours.h"

#include <gif_lib.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "Classes/net/FUtils.h"
#include "Classes/platform/FrontNatives.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/director/Director.h"
#include "engine/io/Image.h"
#include "engine/director/GLView.h"
#include "engine/render/Canvas.h"
#include "engine/render/RoundedRect.h"

namespace desktop {

namespace {

using Args = HostBridge::Args;

constexpr double kNoticeSeconds = 3.0;
// The "now playing" card, in frame pixels at 640 wide (scaled with the frame). A video
// the app lets the player scale plays in the app's player area, the black band under the
// 88-point top bar that is 360 of the 1136 design points high. Any other plays full screen
// on a device; here a mini player stands on the app's bottom bar instead, clear of the
// menu button below it and of the top bars and the carousel above.
constexpr double kDesignHeight = 1136;
constexpr double kTopBarHeight = 88;
constexpr double kPlayerAreaHeight = 360;
constexpr double kCardHeight = 132;
constexpr double kCardMargin = 10;
constexpr double kBottomBarHeight = 120;
constexpr double kCloseSize = 56;

// A rectangle in the 640-wide units with y running down; contains() counts all four edges as
// inside.
struct Box {
    double x, y, w, h;
    bool contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// `height` is the frame's height at 640 wide.
Box playerCard(double height, bool inPlayerArea) {
    if (inPlayerArea) {
        const double scale = height / kDesignHeight;
        return {0, kTopBarHeight * scale, 640, kPlayerAreaHeight * scale};
    }
    // Measured up from the bottom edge: at a height of 1136 the card starts at 1136 - 120 - 10 -
    // 132 = 874 and is 620 wide.
    return {kCardMargin, height - kBottomBarHeight - kCardMargin - kCardHeight, 640 - 2 * kCardMargin, kCardHeight};
}

// The square in the card's top right corner. Drawing and hit testing both take it from here, so
// the mark and the place that reacts to it stay together; for the mini player at height 1136 it
// starts at (574, 874).
Box playerClose(double height, bool inPlayerArea) {
    const Box card = playerCard(height, inPlayerArea);
    return {card.x + card.w - kCloseSize, card.y, kCloseSize, kCloseSize};
}

// What the player was asked to play, in the app's language.
std::string linkTypeName(const std::string& linkType) {
    if (linkType == "channel") return "直播頻道";
    if (linkType == "vod") return "隨選影片";
    return linkType;
}

HostValue none(const Args&) { return HostValue(); }

}  // namespace

// Empty items are dropped before the buttons are numbered, so "OK,,Cancel" gives two buttons and
// Cancel has index 1. A list without names still gets the confirm button, since an alert with no
// buttons could not be answered.
std::vector<std::string> HostBehaviours::alertButtons(const std::string& list) {
    // The dialog speaks the app's language, whatever the caller named its buttons.
    auto inAppLanguage = [](const std::string& name) -> std::string {
        if (name == "OK" || name == "Ok") return kAlertConfirm;
        if (name == "Cancel") return kAlertCancel;
        return name;
    };
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(inAppLanguage(item));
    if (out.empty()) out.push_back(kAlertConfirm);
    return out;
}

namespace {

// Draws in the current source colour with (x, y) as the top left corner. Text wider than `w` is
// cut with an ellipsis instead of wrapping. The size is absolute, in the units of the cairo
// context, so it grows with the canvas scale and not with a font resolution setting.
void text(cairo_t* cr, const std::string& s, double x, double y, double w, double size, bool bold = false) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "Sans Bold" : "Sans");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_text(layout, s.c_str(), -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    stage::RoundedRect::addPath(cr, x, y, w, h, 14);
    cairo_set_source_rgba(cr, 0.06, 0.06, 0.14, alpha);
    // The path is kept for the border, which is stroked along the same outline.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1.0, 0.42, 0.36, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

void HostBehaviours::install(InProcessHostBridge& bridge, const Json::Value& device) {
    namespace M = HostMethods;
    // The flag is separate from the text, so a token given as an empty string is still reported,
    // while an absent one leaves the app's request unanswered.
    if (device.isObject() && device["deviceToken"].isString()) {
        deviceToken_ = device["deviceToken"].asString();
        hasDeviceToken_ = true;
    }
    bridge.setHandler(M::kPlayVideo, [this](const Args& a) {
        Json::Value record;
        FUtils::JSON::parseText(a[0].asString(), record);
        // A member that is absent or not a string becomes an empty string, so an incomplete record
        // still opens the player.
        auto member = [&](const char* key) {
            return record.isObject() && record[key].isString() ? record[key].asString() : std::string();
        };
        const bool scaled = record.isObject() && record["ScaleView"].isBool() && record["ScaleView"].asBool();
        // The whole state is replaced, so a player hidden during the last video is visible again
        // for this one.
        player_ = Player{true, true, scaled, member("VideoName"), member("Url"), member("LinkType")};
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kSetPlayerViewVisible, [this](const Args& a) {
        player_.visible = a[0].asBool();
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kSetPlayerGone, [this](const Args&) {
        player_.shown = false;
        // The app is told in the next onFrame(), not from inside its own call.
        playerGoneAsked_ = true;
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kTriggerFacebook, [this](const Args& a) {
        // now_ is the time of the last frame: a notice made at 12.0 ends at 15.0. There is one
        // notice at a time, so a new one replaces the text and the end time of the one before.
        notice_ = Notice{"分享：" + a[0].asString(), now_ + kNoticeSeconds};
        panelsChanged();
        return HostValue();
    });
    // No screen reader here: the host log keeps what one would say.
    bridge.setHandler(M::kSpeakFocus, [](const Args&) { return HostValue(); });
    bridge.setHandler(M::kDoFansFaceBook, [this](const Args&) {
        notice_ = Notice{"開啟粉絲專頁", now_ + kNoticeSeconds};
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kSetPostParams, [](const Args& a) {
        // What a share of the video on screen would post: title, title, introduction,
        // link and the two extras, one line on the host's output.
        std::string line = "share texts:";
        for (const HostValue& value : a) line += " [" + value.asString() + "]";
        // The text goes in as an argument and not as the format, so percent signs in a title are
        // printed as they are.
        std::printf("%s\n", line.c_str());
        // Output to a pipe is usually buffered in blocks; without the flush a script reading it
        // would get the line late.
        std::fflush(stdout);
        return HostValue();
    });
    // Creating and updating share this handler: both set the rectangle and leave the visibility
    // and the address as they were.
    auto rect = [this](const Args& a) {
        web_.exists = true;
        web_.rect = stage::Rect(float(a[0].asInt()), float(a[1].asInt()), float(a[2].asInt()), float(a[3].asInt()));
        panelsChanged();
        return HostValue();
    };
    bridge.setHandler(M::kWebViewRectCreate, rect);
    bridge.setHandler(M::kWebViewRectUpdate, rect);
    bridge.setHandler(M::kWebViewRectVisible, [this](const Args& a) {
        web_.visible = a[0].asBool();
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kWebViewLoadRequest, [this](const Args& a) {
        web_.url = a[0].asString();
        panelsChanged();
        return HostValue();
    });
    // Only the address is used; the page is drawn as a labelled panel and nothing is fetched, so a
    // user agent would change nothing.
    bridge.setHandler(M::kWebViewLoadRequestWithUserAgent, [this](const Args& a) {
        web_.url = a[0].asString();
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kWebViewClearAllCookies, none);
    bridge.setHandler(M::kWebViewDestory, [this](const Args&) {
        // Back to the defaults, so a web view created later does not inherit the old address or
        // visibility.
        web_ = WebView{};
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kPushNotificationUpdateDeviceToken, [this](const Args&) {
        // Several requests before the next frame are answered once.
        tokenAsked_ = true;
        return HostValue();
    });
    bridge.setHandler(M::kShowAlert, [this](const Args& a) {
        // The third text names the answer's notification; a dialog without one answers
        // under a fixed name.
        std::string name = a[2].asString().empty() ? std::string("AlertClick") : a[2].asString();
        // Only one alert is held: a new one takes the place of an alert still open, which then
        // gets no answer.
        alert_ = Alert{true, a[0].asString(), a[1].asString(), name, alertButtons(a[3].asString())};
        panelsChanged();
        return HostValue();
    });
    bridge.setHandler(M::kDoGifConverPng, [](const Args& a) {
        convertGifToPng(a[0].asString());
        return HostValue();
    });
    for (const HostMethod& m : {M::kWebtrendsOnScreenView, M::kWebtrendsOnButtonClick, M::kWebtrendsOnMemberData,
                                M::kGAISendEvent, M::kGAISendView, M::kGAISendTiming, M::kGAISendException,
                                M::kGAISendSessionStart}) {
        bridge.setHandler(m, none);
    }
}

// The overlays are not nodes of the scene, so a change to them has to be reported to the director
// by hand.
void HostBehaviours::panelsChanged() { stage::Director::getInstance()->markFrameDamaged(); }

// Each flag is cleared before the app is called, so a request the app makes from within that call
// is kept for the next frame instead of being wiped.
void HostBehaviours::onFrame(double appTime) {
    now_ = appTime;
    // A notice leaves the screen by itself when its time is up.
    if (!notice_.text.empty() && appTime >= notice_.until) {
        notice_.text.clear();
        panelsChanged();
    }
    if (tokenAsked_) {
        tokenAsked_ = false;
        if (hasDeviceToken_) FrontNatives::pushNotificationObtainDeviceToken(deviceToken_);
    }
    if (playerGoneAsked_) {
        playerGoneAsked_ = false;
        FrontNatives::setPlayerGoneDone();
    }
}

// `index` counts from 0, while the drawn labels count from 1, so "[2]" is index 1. A refused
// answer leaves the alert open.
bool HostBehaviours::answerAlert(int index, std::string& error) {
    if (!alert_.open) {
        error = "no alert is open";
        return false;
    }
    if (index < 0 || index >= static_cast<int>(alert_.buttons.size())) {
        error = "the alert has " + std::to_string(alert_.buttons.size()) + " buttons";
        return false;
    }
    // Closed before the app hears of it: the app may open another alert in reply, and closing
    // afterwards would shut that one.
    alert_.open = false;
    panelsChanged();
    FrontNatives::alertOnClick(alert_.name, index);
    return true;
}

// Hides the player without raising playerGoneAsked_, so closing it here sends the app no message
// that the player is gone.
void HostBehaviours::closePlayer() {
    player_.shown = false;
    panelsChanged();
}

// Takes a point in 640-wide units, not in frame pixels. The width is checked first because it
// divides: a 1280 x 2272 frame gives a height of 2272 * 640 / 1280 = 1136.
bool HostBehaviours::isOnPlayerClose(float x, float y) const {
    const stage::Size frame = stage::GLView::getInstance()->getFrameSize();
    if (!player_.shown || !player_.visible || frame.width <= 0) return false;
    return playerClose(frame.height * 640.0 / frame.width, player_.inPlayerArea).contains(x, y);
}

// Paints from the bottom up: web view, player, notice, alert, so the alert's dimming covers the
// rest. All positions are in 640-wide units; on a 1280 x 2272 canvas the scale is 2 and hh is
// 1136. appTime is the caller's clock, which decides whether a notice has run out.
void HostBehaviours::drawOverlays(stage::Canvas& canvas, double appTime) const {
    if (!canvas.isValid()) return;
    cairo_t* cr = cairo_create(canvas.getSurface());
    double w = canvas.getWidth(), h = canvas.getHeight();
    cairo_scale(cr, w / 640.0, w / 640.0);
    double hh = h * 640.0 / w;
    if (web_.exists && web_.visible) {
        // The host receives the rectangle in device pixels from the bottom-left.
        double sx = 640.0 / w;
        // The y axis is turned over here: on a 1280 x 2272 canvas, a rectangle at y 200 with
        // height 400 has its top at 1136 - 600 * 0.5 = 836.
        cairo_rectangle(cr, web_.rect.origin.x * sx, hh - (web_.rect.origin.y + web_.rect.size.height) * sx,
                        web_.rect.size.width * sx, web_.rect.size.height * sx);
        cairo_set_source_rgba(cr, 0.95, 0.95, 0.97, 0.95);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
        text(cr, "網頁 " + web_.url, web_.rect.origin.x * sx + 10, hh - (web_.rect.origin.y + web_.rect.size.height) * sx + 10,
             web_.rect.size.width * sx - 20, 20);
    }
    if (player_.shown && player_.visible) {
        const Box card = playerCard(hh, player_.inPlayerArea);
        // The picture's place: the whole player area, or a 16:9 screen in the card.
        Box screen = card;
        if (player_.inPlayerArea) {
            cairo_rectangle(cr, card.x, card.y, card.w, card.h);
            cairo_set_source_rgb(cr, 0.02, 0.02, 0.06);
            cairo_fill(cr);
            // The whole band is painted, but only its left 200 units are kept for the play mark,
            // which leaves room for the text from x = 218.
            screen = {card.x, card.y, 200, card.h};
        } else {
            panel(cr, card.x, card.y, card.w, card.h, 0.96);
            // 14 units are left above and below: 132 - 28 = 104 high, and so about 185 wide.
            const double sh = card.h - 28;
            screen = {card.x + 14, card.y + 14, sh * 16 / 9, sh};
            cairo_rectangle(cr, screen.x, screen.y, screen.w, screen.h);
            cairo_set_source_rgb(cr, 0.02, 0.02, 0.06);
            cairo_fill(cr);
        }
        const double px = screen.x + screen.w / 2, py = screen.y + screen.h / 2;
        cairo_move_to(cr, px - 12, py - 16);
        cairo_line_to(cr, px + 16, py);
        cairo_line_to(cr, px - 12, py + 16);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1.0, 0.42, 0.36);
        cairo_fill(cr);
        // Type and link small, the title large, as one block beside the play mark.
        const double tx = screen.x + screen.w + 18, right = card.x + card.w - 16;
        const double top = card.y + card.h / 2 - 50;
        cairo_set_source_rgb(cr, 1.0, 0.42, 0.36);
        // This row is shorter by kCloseSize because it lies level with the close mark; the rows
        // below may run to the card's margin.
        text(cr, "播放中 · " + linkTypeName(player_.linkType), tx, top + 2, right - kCloseSize - tx, 18, true);
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.98);
        text(cr, player_.name, tx, top + 30, right - tx, 32, true);
        cairo_set_source_rgb(cr, 0.62, 0.64, 0.76);
        text(cr, player_.url, tx, top + 80, right - tx, 15);
        const Box close = playerClose(hh, player_.inPlayerArea);
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.98);
        text(cr, "✕", close.x + 16, close.y + 12, close.w - 16, 26, true);
    }
    if (!notice_.text.empty() && appTime < notice_.until) {
        panel(cr, 60, hh - 220, 520, 70, 0.9);
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.98);
        text(cr, notice_.text, 80, hh - 200, 480, 26);
    }
    if (alert_.open) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_paint(cr);
        panel(cr, 60, hh / 2 - 140, 520, 280, 0.97);
        cairo_set_source_rgb(cr, 0.96, 0.96, 0.98);
        text(cr, alert_.title, 90, hh / 2 - 120, 460, 30, true);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.88);
        text(cr, alert_.message, 90, hh / 2 - 70, 460, 24);
        std::string keys;
        for (std::size_t i = 0; i < alert_.buttons.size(); ++i) {
            keys += "[" + std::to_string(i + 1) + "] " + alert_.buttons[i] + "   ";
        }
        cairo_set_source_rgb(cr, 1.0, 0.42, 0.36);
        text(cr, keys, 90, hh / 2 + 80, 460, 24, true);
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(canvas.getSurface());
}

// Writes the first frame as a PNG over the GIF, under the same path. A second call on that file
// returns false early and leaves it alone, as the PNG no longer opens as a GIF.
bool HostBehaviours::convertGifToPng(const std::string& path) {
    int error = 0;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpenFileName(path.c_str(), &error), [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return false;
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour table goes before the file's shared one; a GIF may have either, and
    // with neither there is nothing to look the pixels up in.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    int w = gif->SWidth, h = gif->SHeight;
    // The size comes from the file, so it is limited before memory is taken for it: at most 8192 *
    // 8192 * 4 bytes, which is 256 MiB.
    if (!map || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    // -1 matches no pixel index, so a frame that names no transparent colour is drawn whole.
    int transparent = -1;
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif.get(), 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    // Zero filled, so each pixel the frame does not cover, or that is skipped below, stays fully
    // transparent.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    const GifImageDesc& d = frame.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        for (int x = 0; x < d.Width; ++x) {
            // The frame may be smaller than the picture and stand anywhere in it. With Left 10,
            // Top 5 and w 100, its first pixel goes to byte (5 * 100 + 10) * 4 = 2040; pixels
            // beyond the picture are dropped.
            int px = d.Left + x, py = d.Top + y;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            int index = frame.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
            // A damaged file can hold an index past the end of its colour table; it is skipped, as
            // looking it up would read outside the table.
            if (index == transparent || index >= map->ColorCount) continue;
            unsigned char* q = &rgba[(static_cast<std::size_t>(py) * w + px) * 4];
            q[0] = map->Colors[index].Red;
            q[1] = map->Colors[index].Green;
            q[2] = map->Colors[index].Blue;
            q[3] = 255;
        }
    }
    stage::Image image;
    return image.initWithRawData(rgba.data(), w, h) && image.saveToPNG(path);
}

}  // namespace desktop
