/*
 * Checks reference counting through Probe, which bumps an outside counter as it is destroyed, so a
 * death can be seen after the object is gone. The autorelease pool is a shared instance, and the
 * tests that use it drain what they add.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

using namespace stage;

namespace {

struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // The count goes from 1 to 2 here and back to 1 at the drain; dropped goes from 1 to 0 and
    // dies.
    kept->retain();
    auto* dropped = new Probe(&deaths);
    dropped->autorelease();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, WeakRefTurnsNullWhenObjectDiesAndOutlivesIt) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    WeakRef<Probe> a(p);
    WeakRef<Probe> b = a;
    EXPECT_EQ(a.get(), p);
    p->release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_TRUE(b.expired());
    // Null but not expired: it never pointed at an object that could die.
    WeakRef<Probe> c;
    EXPECT_FALSE(c.expired());
}

TEST(Ref, RefPtrOwnsOneReference) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    {
        RefPtr<Probe> a(p);
        p->release();  // the creator's reference
        RefPtr<Probe> b = a;
        EXPECT_EQ(p->getReferenceCount(), 2u);
        a.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, DestructorThatAutoreleasesDuringDrainIsKeptForNextDrain) {
    int deaths = 0;
    struct Chain : Ref {
        Probe* next;
        // Runs in mid-drain, so next enters the pool while it is being emptied and has to survive
        // until the second drain.
        ~Chain() override { next->autorelease(); }
    };
    auto* c = new Chain();
    c->next = new Probe(&deaths);
    c->autorelease();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 0);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
}
