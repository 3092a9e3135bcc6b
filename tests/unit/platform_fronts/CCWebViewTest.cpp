// The web view: the rectangle the host receives (anchor and scale applied), page
// requests, the routing of the host's callbacks through the current web view, and the
// layout kind "CCWebView".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/platform/CCWebView.h"
#include "Classes/platform/CCWebViewImplAndroid.h"
#include "Classes/platform/FrontNatives.h"
#include "Classes/toolkit/FBaseScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "unit/platform_fronts/FrontsFixture.h"

using fronts::FrontsTest;
using stage::Point;
using stage::Rect;
using stage::RefPtr;
using stage::Size;

namespace {

// Writes down what the host's callbacks told it.
class RecordingDelegate : public CCWebViewDelegate {
public:
    // Answers with the allow flag. Its default, false, is the opposite of the answer given when
    // there is no delegate, so a test can tell whether the delegate was really asked.
    bool shouldStartLoadWithRequest(CCWebView* view, const std::string& url, int type) override {
        calls.push_back("should " + url + " " + std::to_string(type));
        views.push_back(view);
        return allow;
    }
    void webViewDidStartLoad(CCWebView* view) override {
        calls.push_back("start");
        views.push_back(view);
    }
    void webViewDidFinishLoad(CCWebView* view) override {
        calls.push_back("finish");
        views.push_back(view);
    }
    void webViewDidSFailLoadWithError(CCWebView* view, int code, const std::string& message) override {
        calls.push_back("fail " + std::to_string(code) + " " + message);
        views.push_back(view);
    }

    bool allow = false;
    std::vector<std::string> calls;
    // The view passed with each call, in step with calls, to check which web view the callback was
    // routed through. These are bare pointers that keep nothing alive.
    std::vector<CCWebView*> views;
};

// A delegate that is an engine object, so that the view notices its death.
class RefDelegate : public stage::Ref, public RecordingDelegate {};

// Takes over the creator's reference.
template <class T>
RefPtr<T> adopt(T* object) {
    // The RefPtr has to take its own reference before the creator's is released. In the other
    // order the count would reach zero and the object would be gone before it is returned.
    RefPtr<T> owner(object);
    object->release();
    return owner;
}

// Fires each of the four host callbacks once and ignores the answer of the first, for tests that
// care just about who was reached.
void allCallbacks() {
    FrontNatives::webViewShouldStartLoadWithRequest("http://127.0.0.1/next", 3);
    FrontNatives::webViewDidStartLoad(0);
    FrontNatives::webViewDidFinishLoad(0);
    FrontNatives::webViewDidSFailLoadWithError(-2, "無法連線");
}

// A scene built from a fragment of layout XML, so that a test states nothing but the nodes it is
// about.
class LayoutScene : public FBaseScene {
public:
    static LayoutScene* create(const std::string& nodes) {
        auto* s = new LayoutScene();
        s->init();
        std::string xml = "<Scene><Layer>" + nodes + "</Layer></Scene>";
        s->LoadFromBuffer(xml.data(), xml.size());
        // The caller gets no reference of its own: it must put the scene in a RefPtr before the
        // pool is next drained.
        s->autorelease();
        return s;
    }
};

}  // namespace

class CCWebViewTest : public FrontsTest {
protected:
    // The GL view is shared by all tests, so each starts from a scale of one pixel per point.
    void SetUp() override {
        FrontsTest::SetUp();
        setScale(1, 1);
    }
    void TearDown() override {
        // The test's references go first and the pool's next, so the views die here, while the
        // base fixture's bridge can still take their closing calls.
        views_.clear();
        stage::AutoreleasePool::getInstance().drain();
        setScale(1, 1);
        FrontsTest::TearDown();
    }
    // Design 640 x 1136 stretched to sx, sy device pixels per point.
    static void setScale(float sx, float sy) {
        auto* gl = stage::GLView::getInstance();
        // With sx and sy of 2 the frame is 1280 x 2272 for a design of 640 x 1136, so one point
        // covers two pixels each way. ExactFit lets the two axes differ, which the case with 1.5
        // and 0.5 relies on.
        gl->setFrameSize(640 * sx, 1136 * sy);
        gl->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
    }
    CCWebView* make(const Rect& frame) {
        CCWebView* view = CCWebView::create(frame, false);
        // Holds a reference beside the pool's, so the returned pointer stays valid across a drain
        // until destroy() is called or the test is torn down.
        views_.emplace_back(view);
        return view;
    }
    // Erasing the held reference is not enough, since the pool may still have one from create().
    // Draining it makes the view die inside this call, so that the caller can check the effects at
    // once.
    void destroy(CCWebView* view) {
        for (auto it = views_.begin(); it != views_.end(); ++it) {
            if (it->get() == view) {
                views_.erase(it);
                break;
            }
        }
        stage::AutoreleasePool::getInstance().drain();
    }

    std::vector<RefPtr<CCWebView>> views_;
};

// The host rectangle starts at the position plus size times anchor, and everything is then scaled.
// In the second case x is (10 + 100 * 0.5) * 2 = 120 and y is (20 + 50 * 0.5) * 2 = 90. In the
// third, x is (10 + 100) * 1.5 = 165 and the height 50 * 0.5 = 25.
TEST_F(CCWebViewTest, NativeRectangleAppliesAnchorAndScale) {
    struct Case {
        Point position;
        Size size;
        Point anchor;
        float sx, sy;
        std::string rect;
    };
    const Case cases[] = {
        {{10, 20}, {100, 50}, {0, 0}, 2, 2, "[20,40,200,100]"},
        {{10, 20}, {100, 50}, {0.5f, 0.5f}, 2, 2, "[120,90,200,100]"},
        {{10, 20}, {100, 50}, {1, 0}, 1.5f, 0.5f, "[165,10,150,25]"},
        // Truncated toward zero, also below the origin.
        {{-10.7f, 3.3f}, {33.3f, 10.9f}, {0, 0}, 1, 1, "[-10,3,33,10]"},
    };
    for (const Case& c : cases) {
        setScale(c.sx, c.sy);
        CCWebView* view = make(Rect());
        view->setAnchorPoint(c.anchor);
        view->setContentSize(c.size);
        // Dropped here so that creation and the size change do not count: the move alone must send
        // exactly one update.
        records.clear();
        view->setPosition(c.position);
        EXPECT_EQ(lines(), std::vector<std::string>{"webViewRectUpdate" + c.rect});
        destroy(view);
    }
}

TEST_F(CCWebViewTest, NewViewSendsItsFrameScaledThenEveryChange) {
    setScale(2, 2);
    CCWebView* view = make(Rect(10, 20, 100, 50));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getPosition(), Point(10, 20));
    EXPECT_EQ(view->getContentSize(), Size(100, 50));
    view->setAnchorPoint(Point(0.5f, 0.5f));  // counts at the next move
    // Sends an update that already uses the new anchor: (10 + 30) * 2 = 80 and (20 + 20) * 2 = 80,
    // with a size of 120 x 80. Setting the anchor by itself sent nothing.
    view->setContentSize(Size(60, 40));
    // Gives (5 + 30) * 2 = 70 and (5 + 20) * 2 = 50.
    view->setPosition(5, 5);
    view->setVisible(false);
    view->loadRequest("http://127.0.0.1/page");
    // A null address or user agent request still goes to the host, with the address as an empty
    // string.
    view->loadRequest(nullptr);
    view->loadRequestWithUserAgent(nullptr, "Vexo/2.1");
    view->clearAllCookies();
    // A fixed text that is answered locally: the list below has no host call for it.
    EXPECT_EQ(view->getWebUA(), "Not Coding...");
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "webViewRectCreate[20,40,200,100]",
                           "webViewRectUpdate[80,80,120,80]",
                           "webViewRectUpdate[70,50,120,80]",
                           "webViewRectVisible[false]",
                           R"(webViewLoadRequest["http://127.0.0.1/page"])",
                           R"(webViewLoadRequest[""])",
                           R"(webViewloadRequestWithUserAgent["","Vexo/2.1"])",
                           "webViewClearAllCookies[]",
                       }));
    records.clear();
    destroy(view);
    EXPECT_EQ(lines(), std::vector<std::string>{"webViewDestory[]"});
}

// Creation does not depend on the host's answer. The view exists and goes on sending its requests,
// each recorded as missing.
TEST_F(CCWebViewTest, HostWithoutWebViewStillGivesAView) {
    host->clear();
    CCWebView* view = make(Rect(0, 0, 10, 10));
    ASSERT_NE(view, nullptr);
    view->loadRequest("x");
    EXPECT_EQ(lines(), (std::vector<std::string>{"webViewRectCreate[0,0,10,10] missing",
                                                 R"(webViewLoadRequest["x"] missing)"}));
}

// The load is allowed by default in two situations: when there is no web view at all, and when the
// current one has no delegate. The other callbacks must simply pass without effect.
TEST_F(CCWebViewTest, CallbacksWithoutAListenerAllowTheLoad) {
    EXPECT_EQ(CCWebViewImplAndroid::currentWebView(), nullptr);
    EXPECT_TRUE(FrontNatives::webViewShouldStartLoadWithRequest("http://127.0.0.1/a", 0));
    CCWebView* view = make(Rect(0, 0, 10, 10));
    EXPECT_EQ(CCWebViewImplAndroid::currentWebView(), view);
    EXPECT_EQ(view->getDelegate(), nullptr);
    EXPECT_TRUE(FrontNatives::webViewShouldStartLoadWithRequest("http://127.0.0.1/a", 0));
    allCallbacks();
    EXPECT_EQ(callsOf("nativeWebViewDidSFailLoadWithError").at(0).signature, "(ILjava/lang/String;)V");
    EXPECT_EQ(callsOf("nativeWebViewShouldStartLoadWithRequest").at(0).classPath,
              "com/quorvane/qvcode/lib/QvCodeActivity");
}

TEST_F(CCWebViewTest, CallbacksReachTheDelegateOfTheCurrentView) {
    RecordingDelegate first, second;
    CCWebView* a = make(Rect(0, 0, 10, 10));
    a->setDelegate(&first);
    // False comes from the delegate, whose allow flag is still unset; without it the answer would
    // be true.
    EXPECT_FALSE(FrontNatives::webViewShouldStartLoadWithRequest("http://127.0.0.1/next", 3));
    FrontNatives::webViewDidStartLoad(0);
    // The number the host passes here does not reach the delegate, which records a plain "finish".
    FrontNatives::webViewDidFinishLoad(7);
    FrontNatives::webViewDidSFailLoadWithError(-2, "無法連線");
    EXPECT_EQ(first.calls, (std::vector<std::string>{"should http://127.0.0.1/next 3", "start", "finish",
                                                     "fail -2 無法連線"}));
    EXPECT_EQ(first.views, std::vector<CCWebView*>(4, a));

    // A newer view takes every callback.
    CCWebView* b = make(Rect(0, 0, 10, 10));
    b->setDelegate(&second);
    second.allow = true;
    EXPECT_TRUE(FrontNatives::webViewShouldStartLoadWithRequest("u", 1));
    allCallbacks();
    // The older delegate stays at its four calls. The newer one has five: the single request above
    // and the four from allCallbacks().
    EXPECT_EQ(first.calls.size(), 4u);
    EXPECT_EQ(second.calls.size(), 5u);
    EXPECT_EQ(second.views.back(), b);
}

// Creating a view makes it the current one, but destroying it does not hand that role back to the
// older view. Until another is created there is no current view, so the load is allowed and
// neither delegate hears of it.
TEST_F(CCWebViewTest, AfterDestructionNoDelegateIsReachedEvenIfAnOlderViewLives) {
    RecordingDelegate older, newer;
    CCWebView* a = make(Rect(0, 0, 10, 10));
    a->setDelegate(&older);
    CCWebView* b = make(Rect(0, 0, 10, 10));
    b->setDelegate(&newer);
    destroy(b);
    EXPECT_EQ(CCWebViewImplAndroid::currentWebView(), nullptr);
    EXPECT_TRUE(FrontNatives::webViewShouldStartLoadWithRequest("u", 0));
    allCallbacks();
    EXPECT_TRUE(older.calls.empty());
    EXPECT_TRUE(newer.calls.empty());

    // Destroying the older one too clears nothing more and reaches nobody.
    destroy(a);
    allCallbacks();
    EXPECT_TRUE(older.calls.empty());
}

// The view does not keep its delegate alive. The RefPtr in the block holds the sole reference, so
// the delegate dies at the closing brace, and from then on the view must report null and fall back
// to allowing loads.
TEST_F(CCWebViewTest, DeadEngineObjectDelegateIsNotCalled) {
    CCWebView* view = make(Rect(0, 0, 10, 10));
    {
        RefPtr<RefDelegate> delegate = adopt(new RefDelegate());
        view->setDelegate(delegate.get());
        EXPECT_EQ(view->getDelegate(), delegate.get());
    }
    EXPECT_EQ(view->getDelegate(), nullptr);
    EXPECT_TRUE(FrontNatives::webViewShouldStartLoadWithRequest("u", 0));
    allCallbacks();
}

// The delegate destroys its own view from inside a callback. The code that delivers the callback
// therefore has to hold a reference of its own while it runs, or getWebUA() would be called on a
// dead object.
TEST_F(CCWebViewTest, DelegateMayDropTheLastReferenceToItsView) {
    struct Dropper : RecordingDelegate {
        std::function<void()> drop;
        void webViewDidFinishLoad(CCWebView* view) override {
            drop();
            // The view lives until the callback has returned.
            calls.push_back(view->getWebUA());
        }
    } dropper;
    CCWebView* view = make(Rect(0, 0, 10, 10));
    view->setDelegate(&dropper);
    // destroy() also drains the pool, so neither the fixture nor the pool keeps the view alive
    // once this has run.
    dropper.drop = [&] { destroy(view); };
    records.clear();
    FrontNatives::webViewDidFinishLoad(0);
    EXPECT_EQ(dropper.calls, std::vector<std::string>{"Not Coding..."});
    EXPECT_EQ(CCWebViewImplAndroid::currentWebView(), nullptr);
    // The host is told of the destruction once, even though it was started in the middle of a
    // callback.
    EXPECT_EQ(callsOf("webViewDestory").size(), 1u);
}

// Bare runs the node's init alone and skips CCWebView::create, so the view has no platform
// implementation behind it. Its methods must then do without one: the user agent is an error text,
// requests are dropped and the host hears nothing, while the position is still kept by the node.
TEST_F(CCWebViewTest, WebViewWithoutImplementationAnswersErrorPointer) {
    struct Bare : CCWebView {
        Bare() { stage::Node::init(); }
    };
    RefPtr<CCWebView> bare = adopt(static_cast<CCWebView*>(new Bare()));
    EXPECT_EQ(bare->getWebUA(), "Error Pointer...");
    bare->loadRequest("x");
    bare->setPosition(1, 2);
    EXPECT_EQ(bare->getPosition(), Point(1, 2));
    EXPECT_TRUE(records.empty());
}

// Traces the order of host calls when a layout is loaded at scale 2. A view is created at the
// origin with its scaled size, 300 x 400 becoming 600 x 800, and requests its URL before it is
// moved to (20, 40). The second node has no URL, so no request is sent for it, and its visibility
// comes last.
TEST_F(CCWebViewTest, LayoutBuildsAWebViewThatRequestsItsUrl) {
    setScale(2, 2);
    RefPtr<LayoutScene> scene(LayoutScene::create(
        R"(<page Type="CCWebView" PosX="10" PosY="20" Width="300" Height="400" URL="http://127.0.0.1/fans"/>)"
        R"(<blank Type="CCWebView" Width="50" Height="60" Visible="False"/>)"));
    scene->InitFBase(false);
    auto* page = dynamic_cast<CCWebView*>(scene->getNode("page"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getDelegate(), nullptr);
    ASSERT_NE(dynamic_cast<CCWebView*>(scene->getNode("blank")), nullptr);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "webViewRectCreate[0,0,600,800]",
                           R"(webViewLoadRequest["http://127.0.0.1/fans"])",
                           "webViewRectUpdate[0,0,600,800]",
                           "webViewRectUpdate[20,40,600,800]",
                           "webViewRectCreate[0,0,100,120]",
                           "webViewRectUpdate[0,0,100,120]",
                           "webViewRectUpdate[0,0,100,120]",
                           "webViewRectVisible[false]",
                       }));
    // The node built last is the current one, so the host's callbacks go to "blank" even though it
    // is hidden.
    EXPECT_EQ(CCWebViewImplAndroid::currentWebView(), scene->getNode("blank"));
    records.clear();
    // The scene came from create() autoreleased, so it takes the drain as well as the reset to
    // destroy it. Its two web views go with it, and each tells the host.
    scene.reset();
    stage::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(lines(), (std::vector<std::string>{"webViewDestory[]", "webViewDestory[]"}));
}
