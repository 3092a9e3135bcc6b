#include "Classes/screens/live/VexoNewLiveScene.h"

#include <algorithm>
#include <cmath>

#include "Classes/screens/live/LiveImage.h"
#include "Classes/screens/shared/PlayFailureBox.h"
#include "Classes/MainFrame.h"
#include "Classes/data/DataManager.h"
#include "Classes/data/EpgShow.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/ApiResourceLoader.h"
#include "Classes/net/CallbackValue.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVMedia.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/PlayParameterRecord.h"
#include "Classes/platform/Player.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/input/FocusSearch.h"
#include "engine/input/Touch.h"
#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableViewCell.h"

namespace {

constexpr const char* kBackgroundPicture = "Background color.png";
constexpr const char* kBaseBarPicture = "Below Base.png";
constexpr const char* kBallOff = "off.png";
constexpr const char* kBallOn = "on.png";
constexpr const char* kBallFont = "Arial";
constexpr float kBallFontSize = 24.f;
constexpr const char* kGuideFont = "Tahoma";
constexpr float kGuideFontSize = 32.f;
constexpr const char* kAccessTokenRefused = "EA001";
constexpr const char* kAuthTokenRefused = "EA002";
constexpr const char* kUrlTypeChannel = "channel";
constexpr const char* kTabletBitrate = "tabletSmil";
constexpr const char* kMobileBitrate = "mobileSmil";
constexpr double kPi = 3.14159265358979323846;
// Balls near the front lean toward the back by this many degrees, and vice versa.
constexpr float kTilt = 5.f;
// The ball layer's centre sits at this fraction of the background's height.
constexpr float kBallLayerHeightFraction = 0.8f;
// A downloaded logo with see-through corners is shown as large as a built-in one; an
// opaque square is shown smaller, so that its corners stay inside the ball's rim.
constexpr float kOpaqueLogoBallFraction = 0.62f;
// Room left between the front ball and the guide's first row.
constexpr float kFrontBallClearance = 8.f;
constexpr float kChannelNameFontSize = 30.f;
constexpr float kChannelNameWidth = 300.f;
// In front of the ball layer.
constexpr int kChannelNameZOrder = 1;

const stage::Color3B kOnAirColor(0, 204, 255);
const stage::Color3B kGuideColor(255, 255, 255);
const stage::Color4B kTransparent(0, 0, 0, 0);

// The first five characters of a guide time: hours and minutes.
std::string hoursAndMinutes(const std::string& time) { return time.substr(0, 5); }

// The programmes of `channelCode` on `date`, read without filing empty days.
const std::vector<EpgShow>* programmesOf(const DataManager& dm, const std::string& channelCode,
                                         const std::string& date) {
    auto channel = dm.m_mapEpg.find(channelCode);
    if (channel == dm.m_mapEpg.end()) return nullptr;
    auto day = channel->second.epgs.find(date);
    return day == channel->second.epgs.end() ? nullptr : &day->second;
}

int nowPlayingIndexOf(const DataManager& dm, const std::string& channelCode, const std::string& date) {
    auto channel = dm.m_mapEpg.find(channelCode);
    return channel == dm.m_mapEpg.end() ? 0 : channel->second.getNowPlayIndex(date);
}

// The pictures whose frames the view registers, and gives back when it goes.
std::vector<std::string> builtInFrameNames() {
    std::vector<std::string> names = {kBallOn, kBallOff};
    for (const auto& entry : LiveImage::logos()) names.push_back(entry.second);
    return names;
}

void addWholePictureFrame(const std::string& name) {
    if (stage::SpriteFrame* frame = stage::SpriteFrame::createWithFile(name))
        stage::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
}

void forgetFrameAndTexture(const std::string& name) {
    stage::SpriteFrameCache::getInstance().removeSpriteFrameByName(name);
    stage::TextureCache::getInstance().removeTextureForKey(name);
}

bool firstUse() {
    return stage::UserDefault::getInstance().getStringForKey(SettingsKeys::kVexoLiveFirstEnter).empty();
}

void markFirstUseDone() {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    store.setStringForKey(SettingsKeys::kVexoLiveFirstEnter, SettingsKeys::kFirstEnterDone);
    store.flush();
}

}  // namespace

// -- Creation -------------------------------------------------------------------------------

stage::Scene* VexoNewLiveScene::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (VexoNewLiveScene* layer = VexoNewLiveScene::create()) scene->addChild(layer);
    return scene;
}

VexoNewLiveScene* VexoNewLiveScene::create() {
    auto* view = new VexoNewLiveScene();
    return stage::autoreleasedOrNull(view, view->init());
}

bool VexoNewLiveScene::init() {
    if (!SceneBase::init()) return false;
    m_winSize = getWinSize();
    DataManager* dm = data();
    m_iChannelCount = dm ? static_cast<int>(dm->m_vecChannelList.size()) : 0;
    m_bMoved = m_bDragging = m_bPressed = m_bBusy = false;
    m_rowSize = stage::Size(m_winSize.width, kRowHeight);
    m_setDownloadedLogo.clear();

    stage::Sprite* background = stage::Sprite::create(kBackgroundPicture);
    if (!background) {
        // Without its picture the view still lays out over the whole window.
        background = stage::Sprite::create();
        background->setContentSize(m_winSize);
    }
    background->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(background);
    m_pBackground = background;
    const stage::Size backgroundSize = background->getContentSize();

    stage::ColorLayer* ballLayer =
        stage::ColorLayer::create(kTransparent, backgroundSize.width, backgroundSize.height);
    ballLayer->setIgnoreAnchorPointForPosition(false);
    ballLayer->setAnchorPoint(stage::Point(0.5f, 0.5f));
    ballLayer->setPosition(backgroundSize.width / 2, kBallLayerHeightFraction * backgroundSize.height);
    background->addChild(ballLayer);
    m_pBallLayer = ballLayer;
    addFrontTarget(ballLayer);

    // The guide hangs under the lower edge of the front ball, as many whole rows high as
    // fit above the base bar: its clip then falls between rows wherever the table rests
    // (its top, its end, or the programme on air third).
    const float baseHeight = getSizeByFile(kBaseBarPicture).height;
    const float ballHeight = getSizeByFile(kBallOff).height;
    const float frontBallBottom =
        ballLayer->getPositionY() - kEllipseRadiusY - ballHeight / 2 - kFrontBallClearance;
    const float room = std::max(0.f, frontBallBottom - baseHeight);
    const float listHeight = std::floor(room / kRowHeight + 1e-3f) * kRowHeight;
    stage::ColorLayer* listLayer = stage::ColorLayer::create(kTransparent, backgroundSize.width, listHeight);
    listLayer->setPosition(0, baseHeight + room - listHeight);
    background->addChild(listLayer);
    m_pListLayer = listLayer;

    for (const std::string& name : builtInFrameNames()) addWholePictureFrame(name);
    return true;
}

VexoNewLiveScene::~VexoNewLiveScene() {
    for (const std::string& name : builtInFrameNames()) forgetFrameAndTexture(name);
    for (const std::string& path : m_setDownloadedLogo) forgetFrameAndTexture(path);
    m_setDownloadedLogo.clear();
}

// -- Life -----------------------------------------------------------------------------------

void VexoNewLiveScene::onEnterTransitionDidFinish() {
    SceneBase::onEnterTransitionDidFinish();
    setOpenInstroLive(true);
    DataManager* dm = data();
    if (dm && dm->m_bPushPlay) doPushActionPlay();
    setChannelBall(true, false);
    setListTableView();
    updateCurrentEpgPos();
    setTouchEnabled(true);
}

stage::Ref* VexoNewLiveScene::frameScene() const { return getScene(); }

void VexoNewLiveScene::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

// -- Carousel -------------------------------------------------------------------------------

int VexoNewLiveScene::calNextChannelIdx(int index, bool forward) const {
    if (m_iChannelCount <= 0) return 0;
    if (forward) return (index + 1) % m_iChannelCount;
    return index <= 0 ? m_iChannelCount - 1 : index - 1;
}

void VexoNewLiveScene::addFrontTarget(stage::ColorLayer* ballLayer) {
    // Keys reach the carousel through one target in the front slot, whichever ball is
    // there: left and right turn it as a drag does, OK taps the front ball.
    stage::Node* front = stage::Node::create();
    front->setAnchorPoint(stage::Point(0.5f, 0.5f));
    front->setContentSize(getSizeByFile(kBallOff));
    // Beside the ball layer, not in it: that layer holds balls only.
    front->setPosition(ballLayer->getPositionX(), ballLayer->getPositionY() - kEllipseRadiusY);
    front->setFocusable(true);
    front->setFocusPreferred(true);
    stage::WeakRef<VexoNewLiveScene> self(this);
    front->setFocusDirectionHandler([self](stage::FocusDirection direction) {
        VexoNewLiveScene* view = self.get();
        const bool across = direction == stage::FocusDirection::Left || direction == stage::FocusDirection::Right;
        if (!view || !across) return false;
        if (!view->m_bBusy && !view->isAnyBallTurning() && view->m_iChannelCount > 1) {
            view->setOpenInstroLive(false);
            view->turn(direction == stage::FocusDirection::Right);
        }
        return true;
    });
    if (stage::Node* background = ballLayer->getParent()) background->addChild(front, kFrontTargetZOrder);
    m_pFrontTarget = front;
}

stage::Sprite* VexoNewLiveScene::getBall(int index) const {
    stage::ColorLayer* layer = m_pBallLayer.get();
    if (!layer || index < 0) return nullptr;
    return dynamic_cast<stage::Sprite*>(layer->getChildByTag(index));
}

stage::Sprite* VexoNewLiveScene::ballFor(int index) {
    if (stage::Sprite* ball = getBall(index)) return ball;
    stage::ColorLayer* layer = m_pBallLayer.get();
    DataManager* dm = data();
    if (!layer || !dm || index < 0 || index >= static_cast<int>(dm->m_vecChannelList.size())) return nullptr;
    const DataChannelList& channel = dm->m_vecChannelList[static_cast<std::size_t>(index)];

    stage::Sprite* ball = stage::Sprite::createWithSpriteFrameName(kBallOff);
    if (!ball) ball = stage::Sprite::create();
    layer->addChild(ball, 0, index);
    const stage::Size size = ball->getContentSize();

    const std::string builtIn = LiveImage::logoOf(channel.channelcode);
    stage::Sprite* logo = builtIn.empty() ? nullptr : stage::Sprite::createWithSpriteFrameName(builtIn);
    // The name stands in for a logo until one has come: a logo carries its own text.
    const std::string name = logo ? std::string() : channel.channelname;
    if (!logo) logo = stage::Sprite::create();
    logo->setPosition(size.width / 2, size.height / 2);
    ball->addChild(logo, 0, kLogoTag);

    stage::Label* label = stage::Label::create(name, kBallFont, kBallFontSize);
    label->setAnchorPoint(stage::Point(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    ball->addChild(label, 0, kLabelTag);

    if (name.empty()) return ball;
    downloadLogoImage(index, logo, kLogoSize, kLogoSize);
    // A logo already in the image store is shown at once.
    showDownloadedLogo(ball);
    return ball;
}

void VexoNewLiveScene::setChannelBall(bool forward, bool animate) {
    const int n = m_iChannelCount;
    stage::ColorLayer* layer = m_pBallLayer.get();
    if (n <= 0 || !layer) return;
    const int current = m_iCurChannelIdx;
    const stage::Point centre(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
    // The back slot starts five places after the current channel; the channels beyond
    // the nine shown wait there.
    const int backSlot = (current + 5) % n;
    const int hidden = std::max(n - kShownBalls, 0);
    const int lastHidden = (backSlot + hidden - 1) % n;
    const float backTilt = forward ? kTilt : -kTilt;
    // Nine channels or fewer go evenly round the whole ellipse, so that the ring stays
    // balanced on both sides of the front ball; more fill the nine places 36 degrees apart.
    const float step = hidden > 0 ? kBallStep : 360.f / static_cast<float>(n);
    // Before new balls are made: theirs are asked for as they are made.
    askForMissingLogos();

    DataManager* dm = data();
    if (stage::Node* front = m_pFrontTarget.get(); front && dm && current >= 0 &&
                                                   current < static_cast<int>(dm->m_vecChannelList.size()))
        front->setFocusLabel(dm->m_vecChannelList[static_cast<std::size_t>(current)].channelname);

    int index = current;
    float angle = -90.f;
    for (int walked = 0; walked < n; ++walked, index = calNextChannelIdx(index, true)) {
        stage::Sprite* ball = ballFor(index);
        if (!ball) continue;
        const bool isCurrent = index == current;
        const bool isHidden = hidden > 0 && (index - backSlot + n) % n < hidden;

        float tilt = 0.f;
        if (!isCurrent && !isHidden) tilt = angle > 90.f ? -kTilt : angle < 90.f ? kTilt : backTilt;
        const double t = (angle + tilt) * kPi / 180.0;
        const stage::Point position(centre.x + kEllipseRadiusX * static_cast<float>(std::cos(t)),
                                    centre.y + kEllipseRadiusY * static_cast<float>(std::sin(t)));

        float scale = 1.f;
        if (!isCurrent) {
            const int halfAngle = static_cast<int>((angle + 90.f) * 0.5f) % 360;
            scale = static_cast<float>(std::fabs(std::cos(halfAngle * kPi / 180.0))) * 0.4f +
                    (isHidden ? 0.3f : 0.25f);
        }

        ball->stopAllActions();
        if (animate) {
            ball->runAction(stage::Spawn::create(
                {stage::MoveTo::create(kTurnDuration, position), stage::ScaleTo::create(kTurnDuration, scale)}));
        } else {
            ball->setPosition(position);
            ball->setScale(scale);
        }
        layer->reorderChild(ball, static_cast<int>(10.f * scale));

        stage::Node* logo = ball->getChildByTag(kLogoTag);
        stage::Node* label = ball->getChildByTag(kLabelTag);
        bool showBall = true;
        bool showFace = true;
        if (isHidden) {
            // The stack in the back slot shows one bare ball: the one that joined it
            // last, from the left after a forward turn, from the right after a backward one.
            showBall = (index == backSlot && !forward) || (index == lastHidden && forward);
            showFace = false;
            if (index == lastHidden) angle += step;
        } else {
            // With nine channels or fewer every channel is a regular ball with its logo
            // and name, the one at the back included.
            angle += step;
        }
        ball->setVisible(showBall);
        if (logo) logo->setVisible(showFace);
        if (label) label->setVisible(showFace);
    }
    showChannelName();
}

void VexoNewLiveScene::showChannelName() {
    stage::ColorLayer* layer = m_pBallLayer.get();
    stage::Sprite* background = m_pBackground.get();
    DataManager* dm = data();
    if (!layer || !background || !dm || m_iCurChannelIdx < 0 ||
        m_iCurChannelIdx >= static_cast<int>(dm->m_vecChannelList.size()))
        return;
    stage::Label* name = m_pChannelName.get();
    if (!name) {
        // Over the front ball, in the open middle of the ring: built-in logos show a
        // number only, so this is where the user reads which channel is in front. The
        // ball layer holds balls only; the name stands beside it, in front.
        name = stage::Label::create("", kGuideFont, kChannelNameFontSize, stage::Size(kChannelNameWidth, 0),
                                    stage::TextHAlignment::Center, stage::TextVAlignment::Bottom);
        name->setAnchorPoint(stage::Point(0.5f, 0.f));
        name->setColor(kGuideColor);
        const float ballHeight = getSizeByFile(kBallOff).height;
        name->setPosition(layer->getPositionX(),
                          layer->getPositionY() - kEllipseRadiusY + ballHeight / 2 + kFrontBallClearance);
        background->addChild(name, kChannelNameZOrder);
        m_pChannelName = name;
    }
    name->setString(dm->m_vecChannelList[static_cast<std::size_t>(m_iCurChannelIdx)].channelname);
}

void VexoNewLiveScene::showBallFrame(int index, const char* frameName) {
    stage::Sprite* ball = getBall(index);
    if (!ball) return;
    if (stage::SpriteFrame* frame = stage::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName))
        ball->setSpriteFrame(frame);
}

bool VexoNewLiveScene::isAnyBallTurning() const {
    stage::ColorLayer* layer = m_pBallLayer.get();
    if (!layer) return false;
    for (stage::Node* ball : layer->getChildren())
        if (ball->getNumberOfRunningActions() > 0) return true;
    return false;
}

void VexoNewLiveScene::downloadLogoImage(int index, stage::Sprite* sprite, int width, int height) {
    DataManager* dm = data();
    if (!dm || !sprite || index < 0 || index >= static_cast<int>(dm->m_vecChannelList.size())) return;
    const DataChannelList& channel = dm->m_vecChannelList[static_cast<std::size_t>(index)];
    const long transfer =
        ApiResourceLoader::doGetSpriteImage(false, frameScene(), {this, &VexoNewLiveScene::onGetImageDone}, sprite,
                                            index, std::string(), dm->m_strAccessToken, channel.imagecode, width, height);
    if (transfer > 0) m_setLogoLoading.insert(index);
}

void VexoNewLiveScene::askForMissingLogos() {
    DataManager* dm = data();
    if (!dm) return;
    const int count = std::min(m_iChannelCount, static_cast<int>(dm->m_vecChannelList.size()));
    for (int index = 0; index < count; ++index) {
        stage::Sprite* ball = getBall(index);
        if (!ball || m_setLogoLoading.count(index) > 0) continue;
        if (!LiveImage::logoOf(dm->m_vecChannelList[static_cast<std::size_t>(index)].channelcode).empty()) continue;
        auto* logo = dynamic_cast<stage::Sprite*>(ball->getChildByTag(kLogoTag));
        if (!logo || logo->getTexture()) continue;
        downloadLogoImage(index, logo, kLogoSize, kLogoSize);
        showDownloadedLogo(ball);
    }
}

void VexoNewLiveScene::onGetImageDone(bool success, CallbackValue& value) {
    m_setLogoLoading.erase(value.index);
    // A failed download leaves the empty logo and the channel's name until the carousel
    // is laid out again, which asks once more.
    if (!success || value.path.empty()) return;
    stage::Texture2D* texture = stage::TextureCache::getInstance().addImage(value.path);
    if (!texture) return;
    stage::SpriteFrame* frame =
        stage::SpriteFrame::createWithTexture(texture, stage::Rect(stage::Point(), texture->getContentSize()));
    if (!frame) return;
    stage::SpriteFrameCache::getInstance().addSpriteFrame(frame, value.path);
    m_setDownloadedLogo.insert(value.path);
    stage::Sprite* ball = getBall(value.index);
    if (!ball) return;
    if (auto* logo = dynamic_cast<stage::Sprite*>(ball->getChildByTag(kLogoTag))) {
        logo->setSpriteFrame(frame);
        showDownloadedLogo(ball);
    }
}

void VexoNewLiveScene::showDownloadedLogo(stage::Sprite* ball) {
    auto* logo = dynamic_cast<stage::Sprite*>(ball->getChildByTag(kLogoTag));
    stage::Texture2D* texture = logo ? logo->getTexture() : nullptr;
    const stage::Size size = logo ? logo->getContentSize() : stage::Size();
    if (!texture || size.width <= 0 || size.height <= 0) return;
    const float side = texture->hasAlpha() ? static_cast<float>(kLogoSize)
                                           : kOpaqueLogoBallFraction * ball->getContentSize().width;
    logo->setScale(side / std::max(size.width, size.height));
    if (auto* label = dynamic_cast<stage::Label*>(ball->getChildByTag(kLabelTag))) label->setString("");
}

// -- Touches --------------------------------------------------------------------------------

bool VexoNewLiveScene::isInBallLayer(const stage::Touch* touch) const {
    stage::Sprite* background = m_pBackground.get();
    stage::ColorLayer* layer = m_pBallLayer.get();
    if (!background || !layer) return false;
    return layer->getBoundingBox().containsPoint(background->convertToNodeSpace(touch->getLocation()));
}

bool VexoNewLiveScene::isInFrontBall(const stage::Touch* touch) const {
    stage::ColorLayer* layer = m_pBallLayer.get();
    stage::Sprite* front = getBall(m_iCurChannelIdx);
    if (!layer || !front) return false;
    return front->getBoundingBox().containsPoint(layer->convertToNodeSpace(touch->getLocation()));
}

void VexoNewLiveScene::turn(bool forward) {
    m_iCurChannelIdx = calNextChannelIdx(m_iCurChannelIdx, forward);
    setChannelBall(forward, true);
    if (stage::TableView* table = m_pTableView.get()) table->reloadData();
    updateCurrentEpgPos();
}

void VexoNewLiveScene::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
    if (m_bBusy || isAnyBallTurning()) return;
    stage::Sprite* background = m_pBackground.get();
    for (stage::Touch* touch : touches) {
        if (background && isInBallLayer(touch)) {
            m_dragStart = background->convertToNodeSpace(touch->getLocation());
            m_bDragging = true;
        }
        if (isInFrontBall(touch)) {
            showBallFrame(m_iCurChannelIdx, kBallOn);
            m_bPressed = true;
        }
    }
}

void VexoNewLiveScene::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
    if (m_bBusy || isAnyBallTurning()) return;
    setOpenInstroLive(false);
    stage::Sprite* background = m_pBackground.get();
    if (!m_bDragging || !background) return;
    for (stage::Touch* touch : touches) {
        const stage::Point point = background->convertToNodeSpace(touch->getLocation());
        const float d = m_dragStart.x - point.x;
        if (std::fabs(d) >= kDragStep) {
            // However far the touch lies, one step turns one channel; the next step is
            // measured from here.
            m_bMoved = true;
            const int previous = m_iCurChannelIdx;
            turn(d >= 0);
            m_dragStart = point;
            showBallFrame(previous, kBallOff);
        } else if (m_bPressed && !isInFrontBall(touch)) {
            showBallFrame(m_iCurChannelIdx, kBallOff);
            m_bPressed = false;
        }
    }
}

void VexoNewLiveScene::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
    if (m_bBusy) {
        // The touch is ignored; only its traces go, so that the next one starts clean.
        m_bMoved = m_bDragging = m_bPressed = false;
        return;
    }
    setOpenInstroLive(false);
    showBallFrame(m_iCurChannelIdx, kBallOff);
    bool tapped = false;
    if (!m_bMoved && m_bPressed) {
        for (stage::Touch* touch : touches) tapped = tapped || isInFrontBall(touch);
    }
    if (tapped) {
        m_bBusy = true;
        ballButtonCallback();
    }
    m_bMoved = m_bDragging = m_bPressed = false;
}

void VexoNewLiveScene::onTouchesCancelled(const std::vector<stage::Touch*>& touches) { onTouchesEnded(touches); }

// -- Guide ----------------------------------------------------------------------------------

const std::vector<EpgShow>* VexoNewLiveScene::currentProgrammes() const {
    DataManager* dm = data();
    if (!dm || m_iCurChannelIdx < 0 || m_iCurChannelIdx >= static_cast<int>(dm->m_vecChannelList.size()))
        return nullptr;
    return programmesOf(*dm, dm->m_vecChannelList[static_cast<std::size_t>(m_iCurChannelIdx)].channelcode,
                        dm->m_strGuideDate);
}

void VexoNewLiveScene::setListTableView() {
    stage::ColorLayer* list = m_pListLayer.get();
    if (!list) return;
    if (stage::TableView* table = m_pTableView.get()) {
        table->reloadData();
        return;
    }
    stage::TableView* table = stage::TableView::create(this, list->getContentSize());
    if (!table) return;
    table->setDirection(stage::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(stage::TableView::VerticalFillOrder::TopDown);
    // The programme on air stands third even near the day's end, with room left under the
    // last row: a tap (the one that dismisses the first-use hints, say) keeps it there, and
    // a scroll comes to rest on a row's edge.
    table->setRelocatesAfterTap(false);
    table->setSnapInterval(kRowHeight);
    table->setDelegate(this);
    table->setPosition(0, 0);
    list->addChild(table);
    m_pTableView = table;
    table->reloadData();
}

void VexoNewLiveScene::updateCurrentEpgPos() {
    stage::TableView* table = m_pTableView.get();
    DataManager* dm = data();
    if (!table || !dm || m_iCurChannelIdx < 0 || m_iCurChannelIdx >= static_cast<int>(dm->m_vecChannelList.size()))
        return;
    const std::string& code = dm->m_vecChannelList[static_cast<std::size_t>(m_iCurChannelIdx)].channelcode;
    const int onAir = nowPlayingIndexOf(*dm, code, dm->m_strGuideDate);
    stage::Point offset = table->getContentOffset();
    offset.y = table->minContainerOffset().y + heightAbove(firstGuideRow(onAir));
    table->setContentOffset(offset, false);
}

int VexoNewLiveScene::firstGuideRow(int onAir) {
    stage::TableView* table = m_pTableView.get();
    if (!table) return 0;
    const int rows = numberOfCellsInTableView(table);
    const float room = table->getViewSize().height;
    // Two programmes before the one on air where the day has them; then back up while
    // the rows from there to the day's end would leave an empty band under the last.
    int first = std::max(0, std::min(onAir - 2, rows - 1));
    float below = 0;
    for (int idx = first; idx < rows; ++idx) below += tableCellSizeForIndex(table, idx).height;
    while (first > 0 && below < room - 0.01f) below += tableCellSizeForIndex(table, --first).height;
    return first;
}

float VexoNewLiveScene::heightAbove(int row) {
    stage::TableView* table = m_pTableView.get();
    float height = 0;
    for (int idx = 0; table && idx < row; ++idx) height += tableCellSizeForIndex(table, idx).height;
    return height;
}

stage::Size VexoNewLiveScene::cellSizeForTable(stage::TableView*) { return m_rowSize; }

stage::Size VexoNewLiveScene::tableCellSizeForIndex(stage::TableView*, int idx) {
    const std::vector<EpgShow>* shows = currentProgrammes();
    if (shows && idx >= 0 && idx < static_cast<int>(shows->size()) &&
        (*shows)[static_cast<std::size_t>(idx)].name.size() > kLongNameBytes)
        return stage::Size(m_rowSize.width, 2 * m_rowSize.height);
    return m_rowSize;
}

int VexoNewLiveScene::numberOfCellsInTableView(stage::TableView*) {
    const std::vector<EpgShow>* shows = currentProgrammes();
    return shows ? static_cast<int>(shows->size()) : 0;
}

stage::TableViewCell* VexoNewLiveScene::tableCellAtIndex(stage::TableView* table, int idx) {
    const std::vector<EpgShow>* shows = currentProgrammes();
    if (!shows || idx < 0 || idx >= static_cast<int>(shows->size())) return nullptr;
    const EpgShow& show = (*shows)[static_cast<std::size_t>(idx)];
    const stage::Size size = tableCellSizeForIndex(table, idx);

    stage::TableViewCell* cell = table->dequeueCell();
    stage::ColorLayer* row = cell ? dynamic_cast<stage::ColorLayer*>(cell->getChildByTag(kRowLayerTag)) : nullptr;
    stage::Label* time = row ? dynamic_cast<stage::Label*>(row->getChildByTag(kRowTimeTag)) : nullptr;
    stage::Label* name = row ? dynamic_cast<stage::Label*>(row->getChildByTag(kRowNameTag)) : nullptr;
    if (!cell || !row || !time || !name) {
        cell = stage::TableViewCell::create();
        row = stage::ColorLayer::create(kTransparent, size.width, size.height);
        cell->addChild(row, 0, kRowLayerTag);
        time = stage::Label::create("", kGuideFont, kGuideFontSize);
        time->setAnchorPoint(stage::Point(0.f, 1.f));
        row->addChild(time, 0, kRowTimeTag);
        name = stage::Label::create("", kGuideFont, kGuideFontSize, stage::Size(), stage::TextHAlignment::Left,
                                    stage::TextVAlignment::Top);
        name->setAnchorPoint(stage::Point(0.f, 1.f));
        row->addChild(name, 0, kRowNameTag);
    }

    // A reused row keeps its labels; only the texts, and with a row of another height
    // the places, change.
    row->setContentSize(size);
    time->setString("  " + hoursAndMinutes(show.starttime) + " - " + hoursAndMinutes(show.endtime) + "  ");
    time->setPosition(0, size.height);
    const float nameX = 1.1f * time->getContentSize().width;
    name->setDimensions(stage::Size(std::max(0.f, size.width - nameX), 0));
    name->setString(show.name);
    name->setPosition(nameX, size.height);

    DataManager* dm = data();
    const bool onAir =
        dm && idx == nowPlayingIndexOf(*dm, dm->m_vecChannelList[static_cast<std::size_t>(m_iCurChannelIdx)].channelcode,
                                       dm->m_strGuideDate);
    time->setColor(onAir ? kOnAirColor : kGuideColor);
    name->setColor(onAir ? kOnAirColor : kGuideColor);
    // A screen reader reads the guide row by row.
    cell->setFocusable(true);
    cell->setFocusLabel(hoursAndMinutes(show.starttime) + " - " + hoursAndMinutes(show.endtime) + " " + show.name);
    return cell;
}

// -- Playing --------------------------------------------------------------------------------

void VexoNewLiveScene::setOpenInstroLive(bool show) {
    if (!firstUse()) return;
    MainFrame* frame = getMainFrame();
    if (show) {
        if (frame) frame->OpenInstroLive(true);
        return;
    }
    if (frame) frame->OpenInstroLive(false);
    markFirstUseDone();
}

void VexoNewLiveScene::ballButtonCallback() {
    if (firstUse()) {
        // The first tap only takes the instruction overlay away.
        if (MainFrame* frame = getMainFrame()) frame->OpenInstroLive(false);
        markFirstUseDone();
        m_bBusy = false;
        return;
    }
    openStreamBox();
    m_iRenewals = 0;
    requestStream();
}

void VexoNewLiveScene::openStreamBox() {
    MainFrame* frame = getMainFrame();
    if (!frame) return;
    stage::WeakRef<VexoNewLiveScene> weak(this);
    frame->OpenCancellableLoadingBox([weak] {
        if (VexoNewLiveScene* view = weak.get()) view->cancelStream();
    });
}

void VexoNewLiveScene::cancelStream() {
    QVLog("live: the stream request was given up");
    ApiBaseTaskHelper::CancelTask(m_lStreamTransfer);
    m_lStreamTransfer = 0;
    m_bBusy = false;
    openLoadingBox(false);
}

void VexoNewLiveScene::requestStream() {
    DataManager* dm = data();
    if (!dm || m_iCurChannelIdx < 0 || m_iCurChannelIdx >= static_cast<int>(dm->m_vecChannelList.size())) {
        m_bBusy = false;
        openLoadingBox(false);
        return;
    }
    const DataChannelList& channel = dm->m_vecChannelList[static_cast<std::size_t>(m_iCurChannelIdx)];
    const std::string bitrate = dm->m_strBitrate == kTabletBitrate ? kMobileBitrate : dm->m_strBitrate;
    m_bBusy = true;
    const long transfer = ZADUDAV::Media::doGetMediaUrl(
        true, frameScene(), {this, &VexoNewLiveScene::onGetMediaUrlDone}, dm->m_strAccessToken,
        dm->getApiDeviceCode(), dm->m_strProtocol, "", "", channel.channelcode, kUrlTypeChannel, bitrate,
        dm->m_userInfo.strCuId, FUtils::Codec::md5(FDeviceInfo::GetMacAddress()),
        FUtils::Codec::URLEncoded(dm->getApiDeviceName()));
    m_lStreamTransfer = transfer;
    if (transfer == 0) {
        // Never sent, so no answer will come to unblock the view.
        QVLog("live: the stream request could not be sent");
        m_bBusy = false;
        openLoadingBox(false);
        showPlayFailure();
    }
}

void VexoNewLiveScene::onGetMediaUrlDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    m_lStreamTransfer = 0;
    m_bBusy = false;
    openLoadingBox(false);
    if (state == API_STATE_SUCCESS) {
        if (Player* player = Player::GetSingleton()) player->doPlay(playRecord().toStyledString());
        return;
    }
    const std::string code = statusCode(json);
    // A tap renews tokens a few times at most (an auth token can only be had with a live
    // access token, so both may need renewing): a token refused again and again, or
    // renewals that fail, would otherwise renew and ask again without end.
    const bool refused = code == kAccessTokenRefused || code == kAuthTokenRefused;
    if (!refused || m_iRenewals >= kMaxRenewalsPerTap) {
        showPlayFailure();
        return;
    }
    // Given up like the stream request; the renewal's answer then finds the view idle.
    ++m_iRenewals;
    m_bBusy = true;
    openStreamBox();
    if (code == kAccessTokenRefused) {
        requestAccessToken(frameScene(), {this, &VexoNewLiveScene::onRenewAccessTokenDone});
    } else {
        requestAuthToken(frameScene(), {this, &VexoNewLiveScene::onRenewAuthTokenDone});
    }
}

void VexoNewLiveScene::showPlayFailure() {
    QVLog("live: the channel cannot be played now");
    PlayFailureBox::show(getParent());
}

void VexoNewLiveScene::onRenewAccessTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                              const std::string& tag) {
    // The data manager holds the new token; its load state follows the answer as for the
    // shared fetch. The stream is asked for again whatever the renewal's state.
    SceneBase::onGetAccessTokenDone(state, json, tag);
    // Not once the user has given up.
    if (m_bBusy) requestStream();
}

void VexoNewLiveScene::onRenewAuthTokenDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    if (m_bBusy) requestStream();
}

void VexoNewLiveScene::doPushActionPlay() {
    DataManager* dm = data();
    if (!dm) return;
    dm->m_bPushPlay = false;
    const auto& channels = dm->m_vecChannelList;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].channelcode != dm->m_strPushChannelCode) continue;
        m_iCurChannelIdx = static_cast<int>(i);
        // A push names what the user chose to watch: on a first start it takes the
        // first-use overlay away and still plays, instead of only dismissing it.
        if (firstUse()) {
            if (MainFrame* frame = getMainFrame()) frame->OpenInstroLive(false);
            markFirstUseDone();
        }
        ballButtonCallback();
        return;
    }
}

Json::Value VexoNewLiveScene::buildPlayRecord() const { return playRecord().toJson(); }

PlayParameterRecord VexoNewLiveScene::playRecord() const {
    DataManager* dm = data();
    if (!dm) return PlayParameterRecord::live();
    std::vector<PlayParameterRecord::Video> files;
    for (const VideoFile& file : dm->m_videoClicked.files) files.push_back({file.filekey, file.filename});
    std::vector<PlayParameterRecord::Channel> channels;
    for (const DataChannelList& channel : dm->m_vecChannelList) {
        PlayParameterRecord::Channel entry{channel.channelcode, channel.channelname, {}};
        if (const std::vector<EpgShow>* shows = programmesOf(*dm, channel.channelcode, dm->m_strGuideDate))
            for (const EpgShow& show : *shows) entry.guide.push_back({show.starttime, show.endtime, show.name});
        channels.push_back(std::move(entry));
    }
    std::string code, name;
    if (m_iCurChannelIdx >= 0 && m_iCurChannelIdx < static_cast<int>(dm->m_vecChannelList.size())) {
        code = dm->m_vecChannelList[static_cast<std::size_t>(m_iCurChannelIdx)].channelcode;
        name = dm->m_vecChannelList[static_cast<std::size_t>(m_iCurChannelIdx)].channelname;
    }
    return PlayParameterRecord::live()
        .setTokens(dm->m_strAccessToken, dm->m_strAuthToken)
        .setDevice(dm->getApiDeviceCode(), dm->getApiDeviceName(), FDeviceInfo::GetMacAddress())
        .setUser(dm->m_userInfo.strCuId, dm->m_userInfo.csid)
        .setStream(dm->m_strProtocol, dm->m_strBitrate, dm->m_channelClicked.liveUrl)
        .setRatio(dm->m_fLiveRatio)
        .setPlaylist(std::move(files))
        .setChannels(std::move(channels))
        .setChannel(code, name);
}
