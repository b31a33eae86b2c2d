/*
 * Exercises EngineExtensions on a small live scene: tree walks, lookups by name, tag, path and
 * component, child removal, and the setters for nodes, graphics and animations. The same
 * seven-node tree is built before each test, so a test may switch off, extend or empty it freely.
 * Lookup results are compared by pointer, walk orders by node name. Several tests hold two similar
 * helpers against each other on one tree, because they differ in walk order, in whether the start
 * node counts, or in what they log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/EngineExtensions.h"
#include "tests/foundation/KestrelWorld.h"

using engine::GameObject;

namespace ee_search {

// Has no data. As each tree node gets one, a list of Markers shows which nodes a walk took in and
// in what order.
struct Marker : engine::Component {};
// Put on a node only by the tests that need it, so that a lookup can find the node and still miss
// the component.
struct Other : engine::Component {};

// Root -> A -> A1 -> A1a ; A -> A2 ; Root -> B -> B1. Every node carries a Marker.
class EngineExtensionsSearchTest : public testing_support::KestrelWorld {
protected:
    // Children are expected in creation order, so the order of these lines matters: with B made
    // before A, or A2 before A1, the sequences expected below would no longer hold.
    void SetUp() override {
        KestrelWorld::SetUp();
        root = Node("Root", nullptr);
        a = Node("A", root);
        a1 = Node("A1", a);
        a1a = Node("A1a", a1);
        a2 = Node("A2", a);
        b = Node("B", root);
        b1 = Node("B1", b);
    }
    GameObject* Node(const char* name, GameObject* parent) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<Marker>();
        return go;
    }
    // Turns components into node names, so a failed comparison prints a readable order instead of
    // addresses.
    static std::vector<std::string> Names(const std::vector<Marker*>& list) {
        std::vector<std::string> names;
        for (auto* m : list) names.push_back(m->name());
        return names;
    }
    GameObject *root, *a, *a1, *a1a, *a2, *b, *b1;
};

TEST_F(EngineExtensionsSearchTest, WalksVisitInLevelPreAndPostOrder) {
    std::vector<std::string> bfs, dfs;
    // Builds a visitor that writes to the given vector and answers null for each node. No answer
    // ever counts as a result, so the walk has to cover the whole tree. The int argument is not
    // used.
    auto record = [](std::vector<std::string>* seen) {
        return [seen](GameObject* n, int) -> GameObject* {
            seen->push_back(n->name());
            return nullptr;
        };
    };
    EXPECT_EQ((EngineExtensions::BFSVisit<int, GameObject*>(root, record(&bfs), 0)), nullptr);
    EXPECT_EQ((EngineExtensions::DFSVisit<int, GameObject*>(root, record(&dfs), 0)), nullptr);
    // Level by level: Root, then A B, then A1 A2 B1, then A1a.
    EXPECT_EQ(bfs, (std::vector<std::string>{"Root", "A", "B", "A1", "A2", "B1", "A1a"}));
    EXPECT_EQ(dfs, (std::vector<std::string>{"Root", "A", "A1", "A1a", "A2", "B", "B1"}));

    // GetChildren fills the caller's vector with children before their parent, which puts the
    // start node last. The vector is cleared before it is used again below.
    std::vector<Marker*> post;
    EngineExtensions::GetChildren<Marker>(root, true, post);
    EXPECT_EQ(Names(post), (std::vector<std::string>{"A1a", "A1", "A2", "A", "B1", "B", "Root"}));
    // A1a stays active itself but goes out with its parent: 7 Markers less A1 and A1a leaves 5.
    a1->SetActive(false);
    post.clear();
    EngineExtensions::GetChildren<Marker>(root, false, post);
    EXPECT_EQ(Names(post), (std::vector<std::string>{"A2", "A", "B1", "B", "Root"})) << "inactive subtree skipped";
    // Inactive nodes count by default, hence still 7 here; with both flags false the two hidden
    // ones drop out.
    EXPECT_EQ(EngineExtensions::FindComponentsInChildren<Marker>(root).size(), 7u);
    EXPECT_EQ(EngineExtensions::FindComponentsInChildren<Marker>(root, false, false).size(), 5u);
}

TEST_F(EngineExtensionsSearchTest, VisitsStopAtTheFirstResultThatIsNotTheFailValue) {
    // A visit that answers the fail value for A goes on to the next match.
    auto named = [](GameObject* n, GameObject* fail) { return n->name()[0] == 'A' ? (n->name() == "A" ? fail : n) : nullptr; };
    // The fail value b is handed over twice, once for the visitor to return and once for the walk
    // to compare with. Root answers null and A answers b; neither ends the walk, so A1 is the
    // first result in both orders.
    EXPECT_EQ((EngineExtensions::BFSVisit<GameObject*, GameObject*>(root, named, b, b)), a1);
    EXPECT_EQ((EngineExtensions::DFSVisit<GameObject*, GameObject*>(root, named, b, b)), a1);
    // With no start node the result is the fail value b, not null.
    EXPECT_EQ((EngineExtensions::BFSVisit<int, GameObject*>(nullptr, [](GameObject* n, int) { return n; }, 0, b)), b);
}

TEST_F(EngineExtensionsSearchTest, FindsByNameTagAndPath) {
    // A second "A1a" high up: breadth-first finds it, depth-first the deep one first.
    auto* shallow = GameObject::Create("A1a", b);
    // The new node lies two levels below Root and a1a three, so the level order meets the new one
    // first.
    EXPECT_EQ(EngineExtensions::FindChild_ByName(root, "A1a"), shallow);
    // Depth-first goes down through A before it looks at B, and so ends at the deeper node.
    EXPECT_EQ(EngineExtensions::FindChildSceneObjectByName(root, "A1a"), a1a);
    EXPECT_EQ(EngineExtensions::FindChildSceneObjectByName(root, "Root"), root) << "the start node first";
    EXPECT_EQ(EngineExtensions::FindChildSceneObjectByName(root, "none"), nullptr);

    b1->SetTag("Player");
    EXPECT_EQ(root->tag(), "Untagged");
    // Tags are compared with case, so "player" below finds nothing.
    EXPECT_EQ(EngineExtensions::FindChild_ByTag(root, "Player"), b1);
    EXPECT_EQ(EngineExtensions::FindChild_ByTag(root, "player"), nullptr);

    EXPECT_EQ(EngineExtensions::GetChildByName(root, "Root"), nullptr) << "descendants only";
    EXPECT_EQ(EngineExtensions::GetChildByName(root, "A1a"), a1a) << "depth-first";
    EXPECT_EQ(EngineExtensions::GetChildByName(root, "A1", false), nullptr) << "not recursive";
    EXPECT_EQ(EngineExtensions::GetChildByName(root, "B", false), b);
    // Switching A off hides the whole branch with a1a, which leaves the node under B as the only
    // match.
    a->SetActive(false);
    EXPECT_EQ(EngineExtensions::GetChildByName(root, "A1a", true, false), shallow) << "inactive A skipped";

    // Returns a single component in spite of the plural name. The search begins at the node itself
    // and climbs: a1a has its own Marker, but for Other it has to go up to A1. From B1 it passes B
    // and Root and ends with null.
    EXPECT_EQ(EngineExtensions::GetComponentsInParent<Marker>(a1a), a1a->GetComponent<Marker>());
    a1->AddComponent<Other>();
    EXPECT_EQ(EngineExtensions::GetComponentsInParent<Other>(a1a), a1->GetComponent<Other>());
    EXPECT_EQ(EngineExtensions::GetComponentsInParent<Other>(b1), nullptr);
    EXPECT_EQ(EngineExtensions::GetComponentsInParent<Other>(nullptr), nullptr);
}

// One lookup started at Root. The columns found and error are independent, since a breadth-first
// miss on the node gives null without logging.
struct LookupCase {
    const char* what;
    int how;  // 0 FindComponent, 1 FindComponent_BFS, 2 FindComponent_DFS
    const char* name;
    bool wantOther;  // else Marker
    bool found;
    const char* error;  // logged error, or null for none
};

TEST_F(EngineExtensionsSearchTest, ComponentLookupsLogAsEachIsDefined) {
    // A1 is the only node with Other, so the rows that ask for it on B, B1 or A2 reach the node
    // and fail on the component.
    a1->AddComponent<Other>();
    const std::vector<LookupCase> cases = {
        {"direct child", 0, "A", false, true, nullptr},
        {"relative path", 0, "A/A1", true, true, nullptr},
        {"missing path", 0, "A/none", false, false, "Transform is null, name = A/none"},
        {"child without T", 0, "B", true, false, "Component is null, type = Other"},
        {"grandchild is not direct", 0, "A1", false, false, "Transform is null, name = A1"},
        {"bfs hit", 1, "A1", true, true, nullptr},
        {"bfs no node logs nothing", 1, "none", false, false, nullptr},
        {"bfs node without T", 1, "B1", true, false, "Component is null, type = Other"},
        {"dfs hit", 2, "A1a", false, true, nullptr},
        {"dfs no node", 2, "none", false, false, "cann't find child transform none in Root"},
        {"dfs node without T", 2, "A2", true, false, "Component is null, type = Other"},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that the error count below belongs to this lookup alone.
        log().Clear();
        if (c.error) ExpectError(c.error);
        // The component type is a template argument and can't come from the table at run time,
        // hence the two branches that meet in a base pointer.
        engine::Component* got = nullptr;
        if (c.wantOther)
            got = c.how == 0 ? EngineExtensions::FindComponent<Other>(root, c.name)
                  : c.how == 1 ? EngineExtensions::FindComponent_BFS<Other>(root, c.name)
                               : EngineExtensions::FindComponent_DFS<Other>(root, c.name);
        else
            got = c.how == 0 ? EngineExtensions::FindComponent<Marker>(root, c.name)
                  : c.how == 1 ? EngineExtensions::FindComponent_BFS<Marker>(root, c.name)
                               : EngineExtensions::FindComponent_DFS<Marker>(root, c.name);
        EXPECT_EQ(got != nullptr, c.found) << c.what;
        // Exactly one error for a failed row: a missing node must not be followed by a second
        // message about the missing component.
        EXPECT_EQ(log().Count(engine::LogLevel::Error), c.error ? 1u : 0u) << c.what;
        if (c.error) {
            EXPECT_TRUE(log().Contains(c.error, engine::LogLevel::Error)) << c.what;
        }
    }
    log().Clear();
    EXPECT_EQ(EngineExtensions::FindComponent<Marker>(root, "none", false), nullptr);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << "reportError off";
}

TEST_F(EngineExtensionsSearchTest, RemoveAllChildKeepsTheExcludedOne) {
    // With the last argument true the children are gone at once, as the next check runs without a
    // Step.
    EngineExtensions::RemoveAllChild(a, a2, true);
    EXPECT_EQ(a->children(), (std::vector<GameObject*>{a2}));
    // Without that argument A and B are still counted until Step has run.
    EngineExtensions::RemoveAllChild(root);
    EXPECT_EQ(root->childCount(), 2u) << "deferred to the end of the frame";
    Step();
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(EngineExtensionsSearchTest, NodeAndGraphicSetters) {
    auto* go = GameObject::Create("Box");
    auto* rt = go->AddComponent<engine::RectTransform>();
    auto* image = go->AddComponent<engine::Image>();
    rt->SetLocalPosition({1, 2, 3});
    // Each single-axis setter must leave the other axes as they were: x stays 1 and z stays 3.
    EngineExtensions::SetLocalPositionY(rt, 9);
    EXPECT_EQ(rt->localPosition(), engine::Vector3(1, 9, 3));
    EngineExtensions::SetAnchoredPositionX(rt, 5);
    EngineExtensions::SetAnchoredPositionY(rt, 6);
    EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(5, 6));
    EngineExtensions::SetAnchoredPositionZero(rt);
    EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(0, 0));
    rt->SetLocalScale({2, 2, 2});
    rt->SetLocalRotationZ(30);
    // Reset brings the scale from 2 back to 1 but leaves the 30 degrees; InitTransformLocal below
    // clears the rotation too.
    EngineExtensions::Reset(go);
    EXPECT_EQ(rt->localScale(), engine::Vector3::one());
    EXPECT_EQ(rt->localRotationZ(), 30) << "Reset keeps the rotation";
    EngineExtensions::InitTransformLocal(rt);
    EXPECT_EQ(rt->localRotationZ(), 0);

    // Alpha is given on a scale of 0 to 255 and limited at both ends: 51 / 255 = 0.2, 300 ends at
    // 1 and -5 at 0.
    struct AlphaCase { float in, out; };
    for (auto c : {AlphaCase{300, 1.f}, AlphaCase{-5, 0.f}, AlphaCase{51, 0.2f}, AlphaCase{255, 1.f}}) {
        // Set again for each case with an alpha that none of them expects, so a setter that did
        // nothing would fail.
        image->color = engine::Color(0.1f, 0.2f, 0.3f, 0.5f);
        EngineExtensions::SetAlpha(image, c.in);
        EXPECT_FLOAT_EQ(image->color.a, c.out) << c.in;
        EXPECT_FLOAT_EQ(image->color.g, 0.2f) << "colour kept";
    }
    EngineExtensions::SetColor255(image, 255, 0, 51);
    EXPECT_EQ(image->color, engine::Color(1, 0, 0.2f, 1));
    // The last two digits are the alpha: hex 80 is 128, so 128 / 255.
    EngineExtensions::SetColorHex(image, "#00FF0080");
    EXPECT_EQ(image->color, engine::Color(0, 1, 0, 128 / 255.f));
    EngineExtensions::SetColorHex(image, "green");
    EXPECT_EQ(image->color, engine::Color::clear()) << "a rejected text is transparent black";

    // The channels are sorted since the test doesn't fix which one gets which value; twenty draws
    // cover more than one arrangement.
    for (int i = 0; i < 20; ++i) {
        engine::Color c = EngineExtensions::SetRandomColor(image);
        std::vector<float> ch{c.r, c.g, c.b};
        std::sort(ch.begin(), ch.end());
        // The drawn channel lies in [200/255, 1], so sorted the constants stay at both ends.
        EXPECT_FLOAT_EQ(ch[0], 200 / 255.f);
        EXPECT_FLOAT_EQ(ch[2], 1.f);
        EXPECT_FLOAT_EQ(c.a, 1.f);
        EXPECT_EQ(image->color, c);
    }

    // The casts choose the overload, which a bare nullptr could not do.
    EXPECT_EQ(EngineExtensions::SetActiveTry(static_cast<GameObject*>(nullptr), true), nullptr);
    EXPECT_EQ(EngineExtensions::SetActiveTry(static_cast<engine::Image*>(nullptr), true), nullptr);
    // Given a component, it switches the object the component sits on and hands the same component
    // back.
    EXPECT_EQ(EngineExtensions::SetActiveTry(image, false), image);
    EXPECT_FALSE(go->activeSelf());
    EngineExtensions::SetActive(image, true);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(EngineExtensionsSearchTest, PlayLastFrameShowsTheClipsEnd) {
    auto* animation = root->AddComponent<engine::Animation>();
    animation->clip = std::make_shared<engine::AnimationClip>();
    animation->clip->name = "open";
    animation->clip->length = 0.5f;
    // A backward speed would carry the clip away from its end on the next step, so PlayLastFrame
    // has to put the speed back to 1.
    animation->SetSpeed(-2);
    EngineExtensions::PlayLastFrame(animation);
    EXPECT_FLOAT_EQ(animation->time(), 0.5f);
    EXPECT_FLOAT_EQ(animation->speed(), 1);
    EXPECT_TRUE(animation->isPlaying());
    // The clip still counts as playing until this step, which finds it at its full length, keeps
    // the time at 0.5 and stops it.
    Step();
    EXPECT_FLOAT_EQ(animation->time(), 0.5f) << "held at the last frame";
    EXPECT_FALSE(animation->isPlaying());
    // Has no result to check; the call only has to return.
    EngineExtensions::PlayLastFrame(nullptr);
}

}  // namespace ee_search
