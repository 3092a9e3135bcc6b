#pragma once
// The main frame tests' world: the shared screen-test world, with the frame standing in
// its running scene.
//
// TestFrame is the frame with a factory of probe views, so that every content view the
// frame builds can be seen, counted and driven without the views of the later areas.

#include <string>
#include <vector>

#include "Classes/screens/personal/PersonalRecordView.h"
#include "Classes/SceneBase.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "unit/screens/ScreenTest.h"

namespace mainframe {

// The shared world: the service stand-in, frames in app time, touches, node finders.
using namespace screentest;

// A content view that counts its data checks and plays the records view's part.
class ProbeView : public SceneBase, public PersonalRecordView {
public:
    static ProbeView* create(VexoSceneMain::ContentView kind);

    void checkViewData() override { ++checks; }
    void setEditMode(bool on) override { edit = on; }
    bool isEditMode() const override { return edit; }
    bool hasSelection() const override { return selection; }
    bool hasRecords() const override { return records; }
    void refreshTableView() override { ++refreshes; }
    void doDeleteFavor() override { ++favouriteDeletes; }
    void doDeleteRecord() override { ++recordDeletes; }
    bool onBackKey() override {
        ++backKeys;
        return takesBack;
    }

    VexoSceneMain::ContentView kind = VexoSceneMain::ContentView::Live;
    int checks = 0;
    bool edit = false;
    bool selection = false;
    bool records = true;
    int refreshes = 0;
    int favouriteDeletes = 0;
    int recordDeletes = 0;
    // Whether the view takes the back key as its own back button would.
    bool takesBack = false;
    int backKeys = 0;

protected:
    ProbeView() = default;
};

// The frame with probe views for every kind; `made` lists the kinds it built, in order.
class TestFrame : public VexoSceneMain {
public:
    static TestFrame* create();
    std::vector<ContentView> made;
    ProbeView* probe(ContentView kind) const { return dynamic_cast<ProbeView*>(getContentView(kind)); }

protected:
    TestFrame() = default;
    SceneBase* createContentView(ContentView kind) override;
};

class MainFrameTest : public screentest::ScreenTest {
protected:
    void SetUp() override;

    // The frame of the running scene, or null.
    static VexoSceneMain* runningFrame();

    // A test frame standing in the running scene.
    TestFrame* showFrame();
    // Stores a push action as the host does.
    static void storePush(const std::string& text);
    static std::string stored(const std::string& key);
};

}  // namespace mainframe
