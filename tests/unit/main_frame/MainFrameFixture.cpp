/*
 * Puts a main frame into the running scene and lets a test watch what it builds. The factory hook
 * notes each requested kind and returns a probe in place of the real view. Settings go through the
 * shared user defaults, and an absent key reads back as a marker, which tells it from an empty
 * string.
 */
#include "unit/main_frame/MainFrameFixture.h"

#include "Classes/data/SettingsKeys.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/NodeCreate.h"

namespace mainframe {

// -- Probe views ----------------------------------------------------------------------------

ProbeView* ProbeView::create(VexoSceneMain::ContentView kind) {
    auto* view = new ProbeView();
    view->kind = kind;
    return stage::autoreleasedOrNull(view, view->init());
}

TestFrame* TestFrame::create() {
    auto* frame = new TestFrame();
    return stage::autoreleasedOrNull(frame, frame->init());
}

SceneBase* TestFrame::createContentView(ContentView kind) {
    // Noted before the probe is built, so a request counts even if creation fails.
    made.push_back(kind);
    return ProbeView::create(kind);
}

// -- MainFrameTest --------------------------------------------------------------------------

void MainFrameTest::SetUp() {
    ScreenTest::SetUp();
    // A fatal failure in the base only returns from the base's function, so it must be tested here
    // before dm is used.
    if (HasFatalFailure()) return;
    dm->m_strAccessToken = "token-1";
}

VexoSceneMain* MainFrameTest::runningFrame() {
    stage::Scene* current = running();
    if (!current) return nullptr;
    for (stage::Node* child : current->getChildren())
        if (auto* frame = dynamic_cast<VexoSceneMain*>(child)) return frame;
    return nullptr;
}

TestFrame* MainFrameTest::showFrame() {
    TestFrame* frame = TestFrame::create();
    if (frame) scene->addChild(frame);
    return frame;
}

void MainFrameTest::storePush(const std::string& text) {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    store.setStringForKey(SettingsKeys::kPushAct, text);
    store.setStringForKey(SettingsKeys::kPType, "1");
    store.flush();
}

std::string MainFrameTest::stored(const std::string& key) {
    return stage::UserDefault::getInstance().getStringForKey(key, "<absent>");
}

}  // namespace mainframe
