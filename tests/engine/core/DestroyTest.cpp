/*
 * Destroys game objects in several orders, at once or deferred, and checks which behaviour
 * callbacks still run and in what order. Recorder behaviours append "tag.Callback" strings through
 * a global pointer to the fixture's list, and the tests drive frames with Step, then take the list
 * and compare it with a computed one. Object counts are compared with a baseline taken after the
 * world is set up, so objects the world itself owns do not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;

namespace {

// Points at the fixture's list from SetUp to TearDown. The Recorder callbacks dereference it
// without a null check, so no Recorder may be called outside that span.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public engine::Behaviour {
public:
    std::string tag;
    void Start() override { g_calls->push_back(tag + ".Start"); }
    void Update() override { g_calls->push_back(tag + ".Update"); }
    void OnDisable() override { g_calls->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls->push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool) override { g_calls->push_back(tag + ".Pause"); }
};

constexpr int kChildren = 200;  // past the player's threshold for compacting its behaviour list

enum class Order { FirstToLast, LastToFirst, Shuffled };

// Indices of the odd children in the given order.
std::vector<int> OddIndices(Order order) {
    // Starts at 1 and steps by 2, giving 1, 3, ... 199, which is 100 indices. The shuffle has a
    // fixed seed, so a failing order can be repeated.
    std::vector<int> odd;
    for (int i = 1; i < kChildren; i += 2) odd.push_back(i);
    if (order == Order::LastToFirst) std::reverse(odd.begin(), odd.end());
    if (order == Order::Shuffled) std::shuffle(odd.begin(), odd.end(), std::mt19937(7));
    return odd;
}

// Builds the expected log for a list of tags: {0, 2} with ".Start" gives "0.Start", "2.Start". The
// order of the indices is the order the calls must have.
std::vector<std::string> Calls(const std::vector<int>& indices, const char* what) {
    std::vector<std::string> out;
    for (int i : indices) out.push_back(std::to_string(i) + what);
    return out;
}

std::vector<int> EvenIndices() {
    std::vector<int> even;
    for (int i = 0; i < kChildren; i += 2) even.push_back(i);
    return even;
}

class Destroying : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_calls = &calls;
        // Read after the base SetUp, because the player has to exist before its objects can be
        // counted.
        baseline = player().objectCount();
    }
    void TearDown() override {
        // The pointer is cleared after the base TearDown, since tearing the world down can still
        // call OnDisable and OnDestroy on living Recorders.
        TestWorld::TearDown();
        g_calls = nullptr;
    }
    // Empties the log as it returns it, so the next check sees just the calls made since this one.
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    // Only the calls of one kind ("Start", "Update"...), in order.
    std::vector<std::string> TakeOf(const std::string& what) {
        // Matches on the end of the string: for "12.Start" and ".Start" the comparison begins at
        // offset 2. Calls of other kinds are dropped too, because Take has already cleared the
        // log.
        std::vector<std::string> out;
        for (auto& c : Take())
            if (c.size() > what.size() && c.compare(c.size() - what.size(), what.size(), what) == 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> calls;
    size_t baseline = 0;
};

struct DestroyCase {
    const char* name;
    Order order;
    bool immediate;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

// Adds the children and destroys the odd ones from inside one Update, so none of them has started.
class Spawner : public engine::Behaviour {
public:
    DestroyCase how{};
    GameObject* parent = nullptr;
    bool done = false;
    void Update() override {
        // Update runs again on later frames, and without this guard another 200 children would be
        // added each time.
        if (done) return;
        done = true;
        std::vector<GameObject*> kids;
        for (int i = 0; i < kChildren; ++i) {
            auto* go = GameObject::Create("C" + std::to_string(i), parent);
            go->AddComponent<Recorder>()->tag = std::to_string(i);
            kids.push_back(go);
        }
        // The indices are distinct, so no pointer in kids is used again after its object has been
        // destroyed.
        for (int i : OddIndices(how.order)) {
            if (how.immediate)
                GameObject::DestroyImmediate(kids[static_cast<size_t>(i)]);
            else
                GameObject::Destroy(kids[static_cast<size_t>(i)]);
        }
    }
};

class DestroyOrders : public Destroying, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyOrders, UnstartedBehavioursNeverStartAndSurvivorsKeepTheirOrder) {
    auto* parent = GameObject::Create("P");
    auto* spawner = GameObject::Create("S")->AddComponent<Spawner>();
    spawner->how = GetParam();
    spawner->parent = parent;
    Step();  // the spawner starts and spawns; the odd children go in this frame
    // Children created during Update must wait for a later frame to start. Taking the log here
    // also discards whatever the destroyed children recorded.
    EXPECT_TRUE(TakeOf(".Start").empty());

    Step();
    std::vector<int> even = EvenIndices();
    EXPECT_EQ(TakeOf(".Start"), Calls(even, ".Start"));
    ASSERT_EQ(parent->childCount(), even.size());
    for (size_t k = 0; k < even.size(); ++k) EXPECT_EQ(parent->GetChild(k)->name(), "C" + std::to_string(even[k]));
    // The 2 are the parent and the spawner's object; with the 100 even children the count is
    // baseline + 102.
    EXPECT_EQ(player().objectCount(), baseline + 2 + even.size());

    // The log was emptied by the previous TakeOf, so one more frame must give exactly one Update
    // per survivor.
    Step();
    EXPECT_EQ(TakeOf(".Update"), Calls(even, ".Update"));
    player().SetPaused(true);
    EXPECT_EQ(TakeOf(".Pause"), Calls(even, ".Pause"));

    GameObject::DestroyImmediate(parent);
    // Disabling goes through all the children before the first OnDestroy: "0.OnDisable" to
    // "198.OnDisable", then "0.OnDestroy" to "198.OnDestroy".
    auto expected = Calls(even, ".OnDisable");
    auto destroys = Calls(even, ".OnDestroy");
    expected.insert(expected.end(), destroys.begin(), destroys.end());
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(player().objectCount(), baseline + 1);
    Step();
    EXPECT_TRUE(TakeOf(".Update").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyOrders,
                         ::testing::Values(DestroyCase{"ImmediateFirstToLast", Order::FirstToLast, true},
                                           DestroyCase{"ImmediateLastToFirst", Order::LastToFirst, true},
                                           DestroyCase{"ImmediateShuffled", Order::Shuffled, true},
                                           DestroyCase{"DeferredFirstToLast", Order::FirstToLast, false},
                                           DestroyCase{"DeferredShuffled", Order::Shuffled, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Destroying, BehaviourQueuedTwiceForStartAndDestroyedNeverStarts) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "a";
    r->SetEnabled(false);
    r->SetEnabled(true);  // queued for its Start a second time
    auto* keep = GameObject::Create("B")->AddComponent<Recorder>();
    keep->tag = "b";
    GameObject::DestroyImmediate(go);
    // Drops the calls made by the destruction itself, leaving the log empty for the two frames
    // that follow.
    Take();
    Step(2);
    // Start and the first Update share a frame, so two steps give b one Start and two Updates.
    // Object b also shows that the start queue carries on past the destroyed entry.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Start", "b.Update", "b.Update"}));
}

TEST_F(Destroying, DestroyedObjectsLeaveTheObjectListWhateverTheOrder) {
    std::vector<engine::Ref<GameObject>> objects;
    for (int i = 0; i < 50; ++i) objects.emplace_back(GameObject::Create("O" + std::to_string(i)));
    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    size_t left = objects.size();
    for (size_t i : order) {
        GameObject::DestroyImmediate(objects[i].get());
        EXPECT_FALSE(objects[i]);
        EXPECT_EQ(player().objectCount(), baseline + --left);
        // Tests the object's index, not the loop count, so the frames fall at irregular points of
        // the shuffled order.
        if (i % 3 == 0) Step();  // the graveyard is freed between some of them
    }
    // rfind with position 0 looks at the first character alone and returns 0 when the name begins
    // with 'O'. Other roots of the world may remain.
    for (auto* root : player().roots(0)) EXPECT_NE(root->name().rfind('O', 0), 0u) << root->name();
}

}  // namespace
