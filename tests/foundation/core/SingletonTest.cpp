/*
 * Exercises two kinds of single instance made on first use: plain objects, and components placed
 * on scene objects at a given path. The fixture types count constructions and init calls, so a
 * reused instance can be told from a rebuilt one. Path tests create part of the scene first, then
 * ask for the instance and look at where it landed. The last tests take a component through
 * disposal, scene unload and outside destruction, which differ in whether a new one may follow.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/core/MonoSingleton.h"
#include "foundation/core/Singleton.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

using engine::GameObject;
using Kestrel::Core::MonoSingleton;
using Kestrel::Core::MonoSingletonAttribute;
using Kestrel::Core::Singleton;

namespace SingletonFixtures {

// Atomic because a broken guard would let several threads construct at once, and a plain int could
// lose an increment and hide it.
std::atomic<int> g_plainConstructed{0};
std::atomic<int> g_plainInits{0};

class Plain : public Singleton<Plain> {
    // The constructor is private, so SingletonCreator needs friendship to build the object.
    friend class Kestrel::Core::SingletonCreator;
    Plain() {
        ++g_plainConstructed;
        // Keeps construction open long enough for the other threads to arrive while it is running;
        // otherwise a missing lock could pass unnoticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

public:
    void OnSingletonInit() override { ++g_plainInits; }
};

class NeedsArgument : public Singleton<NeedsArgument> {
public:
    // Declaring this constructor removes the implicit default one. Asking for the instance must
    // still compile and fail at run time.
    explicit NeedsArgument(int) {}
};

class Reentrant : public Singleton<Reentrant> {
    friend class Kestrel::Core::SingletonCreator;
    Reentrant() = default;

public:
    // Asks for the instance while the first request for it is still creating it. The test expects
    // a logic_error here and not a thread waiting for itself.
    void OnSingletonInit() override { Reentrant::Instance(); }
};

int g_monoInits = 0;

class DefaultPath : public MonoSingleton<DefaultPath> {
public:
    void OnSingletonInit() override { ++g_monoInits; }
};

class SdkChild : public MonoSingleton<SdkChild> {
public:
    static constexpr MonoSingletonAttribute kMonoSingleton{"K_SDK/TimeMgr"};
};

class ThreeDeep : public MonoSingleton<ThreeDeep> {
public:
    static constexpr MonoSingletonAttribute kMonoSingleton{"First/Second/Third"};
};

// An empty path does not mean the default parent: the object becomes a root named "Singleton of
// EmptyPath".
class EmptyPath : public MonoSingleton<EmptyPath> {
public:
    static constexpr MonoSingletonAttribute kMonoSingleton{""};
};

// Both Instance() and the path are inherited from SdkChild, so this type ends up at
// "K_SDK/TimeMgr" as well.
class Inheriting : public SdkChild {};

}  // namespace SingletonFixtures

namespace {

using testing_support::operator<<;

using namespace SingletonFixtures;

class Singletons : public testing_support::KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        // The counters are globals that outlive a test in the same process, so they start from
        // zero here.
        g_monoInits = 0;
        g_plainConstructed = 0;
        g_plainInits = 0;
    }
};

TEST_F(Singletons, PlainInstanceIsCreatedOnceAcrossThreads) {
    // Releases the four threads together so that they compete for the first creation. Each writes
    // its own slot of seen, and the slots are read after the joins, so no lock is needed.
    std::barrier sync(4);
    std::vector<Plain*> seen(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            sync.arrive_and_wait();
            seen[i] = Plain::Instance().get();
        });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(g_plainConstructed, 1);
    EXPECT_EQ(g_plainInits, 1);
}

TEST_F(Singletons, PlainDisposeGivesAFreshInstanceWithInitAgain) {
    auto first = Plain::Instance();
    first->Dispose();
    auto second = Plain::Instance();
    EXPECT_NE(first.get(), second.get());
    // Init belongs to the instance and not to the type: create, dispose and create again gives two
    // calls.
    EXPECT_EQ(g_plainInits, 2);
}

TEST_F(Singletons, MissingParameterlessConstructorThrowsTheSystemText) {
    // The second attempt shows that a failed creation leaves nothing behind that would change the
    // error. The expected text has a dot where C++ writes the scope operator.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            NeedsArgument::Instance();
            FAIL() << "expected a throw";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "缺少构造函数   SingletonFixtures.NeedsArgument");
        }
    }
}

TEST_F(Singletons, ReentrantCreationFailsLoudlyInsteadOfDeadlocking) {
    EXPECT_THROW(Reentrant::Instance(), std::logic_error);
}

struct PathCase {
    const char* name;
    std::vector<std::string> existing;  // objects made before the first Instance (path "A/B" for nested)
    std::string expectedPath;
    std::vector<std::pair<std::string, bool>> kept;  // root name -> kept across loads
};
void CaseDetail(const PathCase& c, std::ostream& os) { os << "path \"" << c.expectedPath << "\""; }

class MonoPaths : public Singletons, public ::testing::WithParamInterface<PathCase> {};

// Walks the segments from the root and creates those that are missing. For "A/B" the first round
// finds or makes A as a root, the second looks for B among the children of A, and the last segment
// is returned.
engine::GameObject* MakePath(const std::string& path) {
    engine::GameObject* parent = nullptr;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto* existing = parent ? parent->FindChild(name) : GameObject::Find(name);
        parent = existing ? existing : GameObject::Create(name, parent);
        if (slash == std::string::npos) return parent;
        start = slash + 1;
    }
}

// Instance() is a static call on a type, so the name from the table is mapped by hand; a name not
// listed here falls through to Inheriting.
engine::GameObject* Placed(const std::string& which) {
    if (which == "DefaultPath") return DefaultPath::Instance()->gameObject();
    if (which == "SdkChild") return SdkChild::Instance()->gameObject();
    if (which == "ThreeDeep") return ThreeDeep::Instance()->gameObject();
    if (which == "EmptyPath") return EmptyPath::Instance()->gameObject();
    return Inheriting::Instance()->gameObject();
}

TEST_P(MonoPaths, BuildsMissingSegmentsAndMarksOnlyANewFirstOne) {
    const auto& c = GetParam();
    // Must come before Placed, because the first Instance() call decides where the component goes.
    for (auto& path : c.existing) MakePath(path);
    GameObject* go = Placed(c.name);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Path(), c.expectedPath);
    for (auto& [root, kept] : c.kept) {
        auto* r = GameObject::Find(root);
        ASSERT_NE(r, nullptr) << root;
        EXPECT_EQ(r->IsKeptAcrossLoads(), kept) << root;
    }
}

// A root that the singleton had to create is kept across loads; one that was already there is left
// as it was, even if the segments below it are new. The index is added to the names because
// SdkChild and ThreeDeep occur twice and test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonoPaths,
    ::testing::Values(PathCase{"DefaultPath", {}, "[MonoSingelton]/DefaultPath", {{"[MonoSingelton]", true}}},
                      PathCase{"SdkChild", {}, "K_SDK/TimeMgr", {{"K_SDK", true}}},
                      PathCase{"SdkChild", {"K_SDK"}, "K_SDK/TimeMgr", {{"K_SDK", false}}},
                      PathCase{"ThreeDeep", {"First"}, "First/Second/Third", {{"First", false}}},
                      PathCase{"ThreeDeep", {}, "First/Second/Third", {{"First", true}}},
                      PathCase{"EmptyPath", {}, "Singleton of EmptyPath", {{"Singleton of EmptyPath", true}}},
                      PathCase{"Inheriting", {}, "K_SDK/TimeMgr", {{"K_SDK", true}}}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

TEST_F(Singletons, ComponentAlreadyInTheSceneIsUsedInPlace) {
    auto* holder = GameObject::Create("SceneHolder");
    auto* placed = holder->AddComponent<DefaultPath>();
    EXPECT_EQ(DefaultPath::Instance(), placed);
    EXPECT_EQ(DefaultPath::Instance(), placed);
    // Init runs for a component found in the scene too, and just once over both calls.
    EXPECT_EQ(g_monoInits, 1);
    EXPECT_FALSE(holder->IsKeptAcrossLoads());
    EXPECT_EQ(GameObject::Find("[MonoSingelton]"), nullptr);

    // Unloading that scene marks the type quitting: no replacement, and an empty handle.
    player().LoadScene(nullptr);
    EXPECT_TRUE(DefaultPath::IsQuitting());
    EXPECT_EQ(DefaultPath::Instance(), nullptr);
    EXPECT_EQ(GameObject::Find("[MonoSingelton]"), nullptr);
}

TEST_F(Singletons, DisposeAllowsANewInstanceButOutsideDestructionDoesNot) {
    auto* first = DefaultPath::Instance();
    first->Dispose();
    Step();  // destruction is deferred
    auto* second = DefaultPath::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g_monoInits, 2);
    EXPECT_FALSE(DefaultPath::IsQuitting());

    // Unlike Dispose, destruction from outside counts as shutting down: Instance() gives null from
    // then on, and callers have to expect that.
    GameObject::Destroy(second->gameObject());
    Step();
    EXPECT_TRUE(DefaultPath::IsQuitting());
    EXPECT_EQ(DefaultPath::Instance(), nullptr);
}

}  // namespace
