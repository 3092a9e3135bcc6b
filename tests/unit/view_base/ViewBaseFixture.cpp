/*
 * Prepares what the fetch tests start from: a service with a good answer for the list, guide and
 * sign-in paths, a host that records push-group changes, and helpers that put a probe view or two
 * channels in place. A test runs after SetUp and can replace a single answer by registering the
 * same path again.
 */
#include "unit/view_base/ViewBaseFixture.h"

#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/nodes/NodeCreate.h"

namespace viewtest {

std::string fixtureText(const std::string& name) { return screentest::fixtureText("data_manager", name); }

ProbeView* ProbeView::create() {
    auto* view = new ProbeView();
    return stage::autoreleasedOrNull(view, view->init());
}

// -- FetchTest ------------------------------------------------------------------------------

void FetchTest::SetUp() {
    ViewTest::SetUp();
    // A fatal failure inside the base set-up returns only from that function, so it is checked
    // here before the host and the service are used.
    if (HasFatalFailure()) return;
    host->setHandler(HostMethods::kPushNotificationUpdateDeviceToken, [this](const HostBridge::Args& args) {
        pushGroups.emplace_back(args.size() > 0 ? args[0].asString() : "", args.size() > 1 ? args[1].asString() : "");
        return HostValue();
    });

    service.answer("account/v1/login/", fixtureText("login_success.json"));
    service.answer("channel/list", fixtureText("channel_list.json"));
    service.answer("channel/queryepg", fixtureText("channel_epg.json"));
    service.answer("channel/nowplaying", fixtureText("now_playing.json"));
    service.answer("shelfCategory/list", fixtureText("categories_by_shelf.json"));
    service.answer("videoCategory/list", fixtureText("video_categories.json"));
    service.answer("conf/type.conf", fixtureText("type_conf.json"));
}

ProbeView* FetchTest::viewInScene() {
    ProbeView* view = ProbeView::create();
    scene->addChild(view);
    return view;
}

void FetchTest::loadTwoChannels() {
    dm->m_vecChannelList.clear();
    for (const char* code : {"ch001", "ch002"}) {
        DataChannelList channel;
        channel.channelcode = code;
        dm->m_vecChannelList.push_back(channel);
    }
    // Marked as loaded so that doGetChannelList skips and the two channels stay as set.
    dm->m_iChannelListState = API_STATE_SUCCESS;
}

}  // namespace viewtest
