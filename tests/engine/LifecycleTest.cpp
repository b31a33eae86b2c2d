/*
 * Checks the order in which the engine calls a component's lifecycle methods, and how activation,
 * destruction, name lookup and scene loading affect them. Recorder components append tagged
 * strings to the vector that g_calls points at, which belongs to the running Lifecycle fixture. A
 * test changes objects, lets frames pass with Step, and compares the log from Take() with an exact
 * list. Take() also empties the log, so a check sees just the calls made since the previous one.
 * FindByName works without the log and compares lookup results over a table of cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;

namespace {

// Recorder is built by AddComponent without arguments, so it reaches the log through this global.
// It is set between SetUp and TearDown of Lifecycle; a Recorder used in another fixture would
// write through null.
std::vector<std::string>* g_calls = nullptr;

// Each override logs its tag and the method name, so one list can show how the calls of several
// components interleave.
class Recorder : public engine::Behaviour {
public:
    // On an active object Awake and OnEnable run inside AddComponent, before a test can assign
    // another tag, so they are logged with this default.
    std::string tag = "r";
    void Awake() override { g_calls->push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls->push_back(tag + ".OnEnable"); }
    void Start() override { g_calls->push_back(tag + ".Start"); }
    void Update() override { g_calls->push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls->push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls->push_back(tag + ".OnDestroy"); }
};

// On an active object the first two entries are still "r.Awake" and "r.OnEnable", because the tag
// is set after they ran; such tests drop them with Take(). On an inactive object nothing has run
// yet, so every entry carries the given tag.
Recorder* AddRecorder(GameObject* go, const std::string& tag) {
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}

class Lifecycle : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        // The base class goes first so that a Recorder called back while the world is torn down
        // still has a log to write to.
        TestWorld::TearDown();
        g_calls = nullptr;
    }
    // Returns the log and empties it. Calling it and ignoring the result is how the tests throw
    // away start-up calls they do not check.
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    std::vector<std::string> calls;
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, AddedToActiveObjectAwakesAtOnceAndStartsOnNextFrame) {
    auto* go = GameObject::Create("A");
    // The tag is set after AddComponent, so Awake/OnEnable report the default tag.
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (V{"r.Awake", "r.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (V{"r.Start", "r.Update", "r.LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (V{"r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWaitsForActivation) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->tag = "x";
    // A whole frame passes and even Awake is held back, since the object has not been active while
    // holding the component.
    Step();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"x.Awake", "x.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (V{"x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(Lifecycle, ActivationThroughParentReachesEveryDescendant) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent);
    auto* grandchild = GameObject::Create("G", child);
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    AddRecorder(grandchild, "g");
    Step();
    // Discards the Awake, OnEnable, Start and update entries, so the lists below hold just what
    // SetActive causes.
    Take();

    parent->SetActive(false);
    // The calls run inside SetActive, without a frame, and go from parent to child to grandchild.
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // activeSelf is the object's own flag, which a change to an ancestor leaves alone;
    // activeInHierarchy also takes the ancestors into account.
    EXPECT_TRUE(grandchild->activeSelf());
    Step();
    EXPECT_TRUE(Take().empty());

    // A child switched off on its own stays off when the parent comes back.
    child->SetActive(false);
    // The child was already inactive through its parent when its own flag went off, so no second
    // OnDisable was logged. The grandchild stays silent as well, because the child above it is
    // still off.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.OnEnable"}));
    child->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButNeitherStartsNorUpdates) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = AddRecorder(go, "d");
    // Disabled while the object is inactive, so activation finds a component that needs Awake but
    // must not get OnEnable.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"d.Awake"}));
    Step();
    EXPECT_TRUE(Take().empty());
    // Enabling calls OnEnable at once, but the Start that was held back waits for the next frame,
    // just as for a newly added component.
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (V{"d.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (V{"d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* go = GameObject::Create("A");
    auto* child = GameObject::Create("B", go);
    auto* r = AddRecorder(go, "a");
    AddRecorder(child, "b");
    // A Ref turns false once its object is destroyed, so the test can ask about the objects later
    // without touching the raw pointers, which dangle by then.
    engine::Ref<Recorder> handle(r);
    engine::Ref<GameObject> childHandle(child);
    Step();
    Take();

    GameObject::Destroy(go);
    EXPECT_TRUE(handle);  // still there until the frame ends
    EXPECT_TRUE(Take().empty());
    Step();
    // The doomed objects still get a full frame. Each phase finishes for both objects before the
    // next begins: Update, LateUpdate, OnDisable, then OnDestroy, with the parent ahead of the
    // child.
    EXPECT_EQ(Take(), (V{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "b.OnDisable",
                         "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    // One more frame shows that the destroyed components are no longer called and that nothing is
    // destroyed twice.
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyImmediateAndComponentDestroy) {
    auto* go = GameObject::Create("A");
    auto* r1 = AddRecorder(go, "one");
    auto* r2 = AddRecorder(go, "two");
    engine::Ref<Recorder> h1(r1), h2(r2);
    Step();
    Take();

    // Destroying a component is deferred like destroying an object, so "one" still updates in this
    // frame. The object and its second component stay.
    GameObject::Destroy(r1);
    Step();
    EXPECT_EQ(Take(), (V{"one.Update", "two.Update", "one.LateUpdate", "two.LateUpdate", "one.OnDisable",
                         "one.OnDestroy"}));
    EXPECT_FALSE(h1);
    // With the first Recorder gone, the lookup by type must move on to the second instead of
    // returning the dead one.
    EXPECT_EQ(go->GetComponent<Recorder>(), r2);

    // The callbacks run before this call returns, so the log is checked without a Step. "two" is
    // the last component left and the only one heard.
    GameObject::DestroyImmediate(go);
    EXPECT_EQ(Take(), (V{"two.OnDisable", "two.OnDestroy"}));
    EXPECT_FALSE(h2);
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, NeverActivatedObjectGetsNoOnDestroy) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    // Added while the object is inactive, so Awake does not run. OnDisable and OnDestroy are left
    // out too, as they would undo something that never happened.
    AddRecorder(go, "n");
    GameObject::Destroy(go);
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, SelfDestroyDuringUpdateIsSafe) {
    struct Suicidal : engine::Behaviour {
        int updates = 0;
        void Update() override {
            ++updates;
            // This frees the running component while the engine is still going through its
            // behaviours. The counter is raised first, so no member is touched after the call.
            GameObject::DestroyImmediate(gameObject());
        }
    };
    auto* go = GameObject::Create("A");
    go->AddComponent<Suicidal>();
    auto* other = AddRecorder(GameObject::Create("B"), "b");
    engine::Ref<Recorder> otherRef(other);
    // The first frame destroys A during its update; the other two run with A gone and B still in
    // place.
    Step(3);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_TRUE(otherRef);
}

// One row of the lookup table: the name to find, whether Mid is switched off first, and whether
// Find should return an object.
struct FindCase {
    const char* name;
    bool deactivateParent;
    bool expectFound;
};

class FindByName : public testing_support::TestWorld, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindByName, FindsOnlyActiveObjectsAnywhere) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root);
    GameObject::Create("Leaf", mid);
    GameObject::DontDestroyOnLoad(GameObject::Create("Kept"));
    // Leaf keeps its own active flag here and is inactive only through Mid, so {"Leaf", true,
    // false} shows that the search goes by the state in the hierarchy. Root lies above Mid and is
    // still found.
    if (GetParam().deactivateParent) mid->SetActive(false);
    EXPECT_EQ(GameObject::Find(GetParam().name) != nullptr, GetParam().expectFound);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindByName,
                         ::testing::Values(FindCase{"Leaf", false, true}, FindCase{"Leaf", true, false},
                                           FindCase{"Mid", true, false}, FindCase{"Root", true, true},
                                           FindCase{"Kept", false, true}, FindCase{"Nope", false, false}),
                         [](const auto& info) {
                             // Test names within a suite must be unique, and Leaf appears in two
                             // rows. The suffix turns them into "Leaf" and "LeafUnderInactiveMid".
                             const char* under = info.param.deactivateParent ? "UnderInactiveMid" : "";
                             return std::string(info.param.name) + under;
                         });

TEST_F(Lifecycle, ChildLookupComponentsAndPaths) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", root);
    GameObject::Create("A", b);  // a grandchild with the same name
    // The direct child must win over the grandchild that has the same name.
    EXPECT_EQ(root->FindChild("A"), a);
    EXPECT_EQ(root->FindChild("Missing"), nullptr);
    EXPECT_EQ(b->FindChild("A")->Path(), "Root/B/A");
    // The order A, B becomes B, A, so A moves from index 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1u);

    auto* r = AddRecorder(b, "b");
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), r);
    b->SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes inactive objects, which the single lookup above leaves out.
    EXPECT_EQ(engine::FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(Lifecycle, LoadSceneKeepsOnlyObjectsMarkedToSurvive) {
    auto* kept = GameObject::Create("Kept");
    GameObject::Create("Child", kept);
    GameObject::DontDestroyOnLoad(kept->FindChild("Child"));  // marks the root
    auto* scene = GameObject::Create("SceneObject");
    AddRecorder(scene, "s");
    Take();
    engine::Ref<GameObject> keptRef(kept), sceneRef(scene);
    // Objects not marked to survive are destroyed and the callback builds the new scene before
    // this returns, so the checks below need no Step.
    player().LoadScene([] { GameObject::Create("NewScene"); });
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(kept->IsKeptAcrossLoads());
    EXPECT_TRUE(kept->FindChild("Child")->IsKeptAcrossLoads());
    EXPECT_FALSE(sceneRef);
    EXPECT_EQ(Take(), (V{"s.OnDisable", "s.OnDestroy"}));
    EXPECT_NE(GameObject::Find("NewScene"), nullptr);
}

TEST_F(Lifecycle, ThrowingUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : engine::Behaviour {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    // Created before the recorder, so the exception comes ahead of the recorder's update and would
    // cut it off if it stopped the frame.
    GameObject::Create("T")->AddComponent<Thrower>();
    AddRecorder(GameObject::Create("R"), "r");
    Take();
    ExpectError("bad update");
    Step(2);
    EXPECT_EQ(Take(), (V{"r.Start", "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, PauseReachesActiveBehaviours) {
    struct Pausable : engine::Behaviour {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* on = GameObject::Create("On")->AddComponent<Pausable>();
    auto* offObject = GameObject::Create("Off");
    auto* off = offObject->AddComponent<Pausable>();
    offObject->SetActive(false);
    // The pause callback is delivered inside SetPaused, so both calls are visible without a frame
    // in between.
    player().SetPaused(true);
    player().SetPaused(false);
    EXPECT_EQ(on->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off->seen.empty());
}

}  // namespace
