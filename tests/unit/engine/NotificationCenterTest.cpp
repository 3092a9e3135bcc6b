/*
 * Exercises delivery by name, removal from inside a callback, and targets that die while
 * registered. All tests share the one NotificationCenter instance, so each ends with its own
 * observers gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/NotificationCenter.h"

using namespace stage;

namespace {
struct Target : Ref {};
}  // namespace

TEST(NotificationCenter, DeliversToObserversOfTheNameWithTheObject) {
    auto& nc = NotificationCenter::getInstance();
    Target a, b, payload;
    std::vector<std::string> seen;
    nc.addObserver(&a, "n1", [&](Ref* o) { seen.push_back(o == &payload ? "a" : "a?"); });
    nc.addObserver(&b, "n2", [&](Ref*) { seen.push_back("b"); });
    nc.postNotification("n1", &payload);
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    nc.removeAllObservers(&a);
    nc.removeAllObservers(&b);
    EXPECT_EQ(nc.observerCount("n1"), 0);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled) {
    auto& nc = NotificationCenter::getInstance();
    Target a, b;
    std::vector<std::string> seen;
    // The first post runs a alone: its callback takes b out before b's turn, then a itself. The
    // second post finds nobody, so seen keeps its one entry.
    nc.addObserver(&a, "n", [&](Ref*) { seen.push_back("a"); nc.removeObserver(&b, "n"); nc.removeObserver(&a, "n"); });
    nc.addObserver(&b, "n", [&](Ref*) { seen.push_back("b"); });
    nc.postNotification("n");
    nc.postNotification("n");
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
}

TEST(NotificationCenter, DeadTargetIsDropped) {
    auto& nc = NotificationCenter::getInstance();
    auto* t = new Target();
    int calls = 0;
    nc.addObserver(t, "dead", [&](Ref*) { ++calls; });
    // Destroys the target while it is still registered, as addObserver took no reference that
    // would keep it alive.
    t->release();
    nc.postNotification("dead");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(nc.observerCount("dead"), 0);
}
