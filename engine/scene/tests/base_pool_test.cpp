/*
 * Checks how BasePool hands out, takes back and counts instances cloned from a stand-alone
 * prototype. Each test obtains items, recycles them in a chosen order and obtains again, comparing
 * addresses to see which instance comes back. Free instances form a first-in, first-out queue, and
 * a new one is created when that queue is empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/base_pool.h"

namespace qv {
namespace {

class Item : public Cloneable<Item>, public IPoolItem {
public:
    Item() = default;
    // Leaves obtained out on purpose of the copy, so it starts at 0 and each instance counts its
    // own hand-outs.
    Item(const Item& other) : Cloneable<Item>(other), IPoolItem(other) {}
    void OnObtain() override { ++obtained; }
    int obtained = 0;
};

class PoolTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so scene and prototype exist before the pool that
    // refers to them, and they outlive it on destruction.
    PoolTest() : prototype(std::make_unique<SceneObject>("Item")), pool(scene, prototype->AddComponent<Item>()) {}

    Scene scene;
    std::unique_ptr<SceneObject> prototype;  // stand-alone template
    BasePool<Item> pool;
};

TEST_F(PoolTest, FreeInstancesComeBackOldestFirstWithoutNewOnes) {
    SceneObject& parent = scene.CreateObject("parent");
    Item& a = pool.Obtain(&parent);
    Item& b = pool.Obtain(nullptr);
    Item& c = pool.Obtain(nullptr);
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_EQ(a.Object().Parent(), &parent);
    EXPECT_EQ(a.Object().Name(), "Item");
    // Recycled as c, a, b, which differs from creation order, so the hand-outs below can only
    // match a queue ordered by recycling.
    pool.Recycle(&c, true);
    pool.Recycle(&a, true);
    pool.Recycle(&b, true);
    EXPECT_FALSE(a.Object().ActiveSelf());
    EXPECT_TRUE(pool.IsFree(&a));
    EXPECT_EQ(pool.FreeCount(), 3u);
    EXPECT_EQ(&pool.Obtain(nullptr), &c);
    EXPECT_EQ(&pool.Obtain(nullptr), &a);
    EXPECT_FALSE(pool.IsFree(&a));
    EXPECT_TRUE(a.Object().ActiveSelf());
    EXPECT_EQ(a.Object().Parent(), nullptr) << "handed out where the caller asks";
    EXPECT_EQ(&pool.Obtain(nullptr), &b);
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_EQ(pool.FreeCount(), 0u);
    Item& d = pool.Obtain(nullptr);
    EXPECT_NE(&d, &a);
    EXPECT_NE(&d, &b);
    EXPECT_NE(&d, &c);
    EXPECT_NE(&pool.Obtain(nullptr), &d);
    EXPECT_EQ(pool.Size(), 5u);
    EXPECT_EQ(a.obtained, 2);
}

TEST_F(PoolTest, SecondRecycleIsRefusedAndTheInstanceHandedOutOnce) {
    Item& a = pool.Obtain(nullptr);
    Item& b = pool.Obtain(nullptr);
    LogCapture log;
    pool.Recycle(&a, true);
    pool.Recycle(&b, true);
    // a is still queued, so this logs and adds nothing; a second entry would hand a to two
    // callers.
    pool.Recycle(&a, true);
    EXPECT_EQ(log.Count("already recycled : Item"), 1u);
    EXPECT_EQ(pool.FreeCount(), 2u);
    EXPECT_EQ(&pool.Obtain(nullptr), &a);
    EXPECT_EQ(&pool.Obtain(nullptr), &b);
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_EQ(pool.Size(), 2u);
    pool.Recycle(nullptr, true);
    EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST_F(PoolTest, PresizingAndRecycleAllQueueEveryInstanceOnceInCreationOrder) {
    pool.SetSize(2);
    EXPECT_EQ(pool.Size(), 2u);
    EXPECT_EQ(pool.FreeCount(), 2u);
    Item& first = pool.Obtain(nullptr);
    EXPECT_EQ(first.obtained, 1);
    Item& second = pool.Obtain(nullptr);
    Item& third = pool.Obtain(nullptr);
    // second is queued ahead of the others, yet RecycleAll leaves the queue as first, second,
    // third, with second in it once.
    pool.Recycle(&second, true);
    pool.RecycleAll();
    EXPECT_EQ(pool.FreeCount(), 3u);
    EXPECT_FALSE(third.Object().ActiveSelf());
    EXPECT_EQ(&pool.Obtain(nullptr), &first);
    EXPECT_EQ(&pool.Obtain(nullptr), &second);
    EXPECT_EQ(&pool.Obtain(nullptr), &third);
    EXPECT_EQ(pool.Size(), 3u);
}

TEST_F(PoolTest, NoObtainHookWhenTheInterfaceIsOff) {
    pool.SetSupportInterface(false);
    EXPECT_EQ(pool.Obtain(nullptr).obtained, 0);
}

TEST_F(PoolTest, AnInstanceFromElsewhereIsTakenInOnce) {
    SceneObject& stray = scene.Instantiate(*prototype);
    // Cloned by the scene, not by the pool, so the pool first meets it in Recycle.
    Item* item = stray.GetComponent<Item>();
    LogCapture log;
    pool.Recycle(item, true);
    pool.Recycle(item, true);
    EXPECT_EQ(log.Count("already recycled : Item"), 1u);
    EXPECT_EQ(&pool.Obtain(nullptr), item);
    EXPECT_EQ(pool.Size(), 0u) << "counts only what it created";
}

}  // namespace
}  // namespace qv
