// The animations that templates hold fit their clips: every clip they name exists and loads, its
// curves reach nodes below the animated node, and its events name methods that a component of
// that node declares (the cut-scenes' receivers are called this way).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/core/FileIO.h"
#include "engine/template/TemplateIncludes.h"
#include "engine/template/TypeRegistry.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Follows a curve path such as "Hinge/Door" one name at a time, starting below the given node. An
// empty path returns the node itself and a missing name gives null. Among children of the same
// name the last one is taken. The result points into the caller's document and lives no longer
// than that.
const Json* Child(const Json& node, const std::string& path) {
    const Json* at = &node;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        const Json* next = nullptr;
        if (at->contains("children") && (*at)["children"].is_array())
            for (const auto& c : (*at)["children"])
                if (c.is_object() && c.value("name", "") == part) next = &c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// An event fits when at least one component's type has a method of that name for the event's
// argument kind. An int argument is also accepted by a float method, but a float is not accepted
// by an int method. Component types that the registry does not know are passed over, so they
// cannot satisfy an event.
bool Declares(const Json& node, const engine::AnimationClip::Event& event) {
    engine::MethodArgKind kind = engine::KindOf(event.arg);
    for (const auto& comp : node.value("components", Json::array())) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(comp.value("type", ""));
        if (type && (type->FindMethod(event.method, kind) ||
                     (kind == engine::MethodArgKind::Int && type->FindMethod(event.method, engine::MethodArgKind::Float))))
            return true;
    }
    return false;
}

// Checks the Animation components of this node and then recurses, so curve paths and events are
// matched against the node that holds the Animation and not against the template's root. The
// `where` text grows with the depth and yields message prefixes such as "Gate/Hinge".
void CheckNode(const Json& node, const std::string& where, const std::map<std::string, std::shared_ptr<engine::AnimationClip>>& clips,
               std::vector<std::string>& problems) {
    for (const auto& comp : node.value("components", Json::array())) {
        if (comp.value("type", "") != "Animation") continue;
        const Json fields = comp.value("fields", Json::object());
        std::vector<std::string> refs;
        if (fields.contains("clip") && fields["clip"].is_string()) refs.push_back(fields["clip"].get<std::string>());
        for (const auto& c : fields.value("clips", Json::array()))
            if (c.is_string()) refs.push_back(c.get<std::string>());
        for (const std::string& ref : refs) {
            // Drops the part up to the colon: "others:Swing" looks up "Swing", while "Gone" stays
            // whole. The clips map is keyed by such bare names.
            std::string name = ref.substr(ref.find(':') == std::string::npos ? 0 : ref.find(':') + 1);
            auto clip = clips.find(name);
            if (clip == clips.end()) {
                problems.push_back(where + ": no animation clip '" + name + "'");
                continue;
            }
            for (const auto& curve : clip->second->curves)
                if (!Child(node, curve.path))
                    problems.push_back(where + ": clip " + name + " animates '" + curve.path + "', which is no node below it");
            for (const auto& event : clip->second->events)
                if (!Declares(node, event))
                    problems.push_back(where + ": clip " + name + " calls " + event.method + "(" +
                                       engine::KindName(engine::KindOf(event.arg)) + "), which no component of the node declares");
        }
    }
    for (const auto& child : node.value("children", Json::array()))
        if (child.is_object()) CheckNode(child, where + "/" + child.value("name", "?"), clips, problems);
}

// Over a folder of bundle folders.
std::vector<std::string> CheckAnimations(const std::string& bundles) {
    // Collects all clips and template paths before checking, because a template may name a clip
    // from a folder visited later and directory iteration has no defined order.
    std::vector<std::string> problems;
    std::map<std::string, std::shared_ptr<engine::AnimationClip>> clips;
    std::vector<fs::path> templates;
    for (const auto& e : fs::recursive_directory_iterator(bundles)) {
        std::string file = e.path().filename().string();
        if (!e.is_regular_file()) continue;
        if (file.ends_with(".tmpl.json") && fs::relative(e.path(), bundles).generic_string().starts_with("prefabs/"))
            templates.push_back(e.path());
        if (!file.ends_with(".anim.json")) continue;
        std::string name = file.substr(0, file.size() - std::string(".anim.json").size());
        std::string error;
        // A clip that does not parse is reported and stays out of the map, so a template that
        // names it gets a second message about a missing clip.
        auto clip = engine::AnimationClip::Parse(engine::ReadFile(e.path().string()).value_or(""), name, error);
        if (clip)
            clips[name] = clip;
        else
            problems.push_back(error);
    }
    for (const auto& file : templates) {
        Json doc;
        std::string error;
        const std::string prefabs = bundles + "/prefabs";
        // The resolver is given the prefabs folder and a path below it, hence the second relative
        // path. A template whose includes fail is reported and not walked.
        if (!engine::TemplateIncludes::ResolveFile(prefabs, fs::relative(file, prefabs).generic_string(), doc, error)) {
            problems.push_back(error);
            continue;
        }
        if (doc.contains("root") && doc["root"].is_object()) CheckNode(doc["root"], doc["root"].value("name", "?"), clips, problems);
    }
    return problems;
}

TEST(AnimationContent, ClipsFitTheTemplatesThatPlayThem) {
    for (const auto& p : CheckAnimations(testing_support::SourceDir() + "/content/bundles")) ADD_FAILURE() << p;
}

// Puts misfits beside things that fit: the Door curve, Stop without an argument and Play with a
// text must raise nothing. Stop with the int 1 is reported although the method exists, because its
// argument kind does not match.
TEST(AnimationContent, MisfitsAreFound) {
    testing_support::TempDir dir;
    testing_support::WriteTree(dir.path(), {
        {"prefabs/Gate.tmpl.json", R"({"format": 1, "root": {"name": "Gate", "children": [{"name": "Hinge",
            "components": [{"type": "Animation", "fields": {"clip": "others:Swing", "clips": ["Gone"]}}],
            "children": [{"name": "Door"}]}]}})"},
        // Play and Stop are the animation's own bindable methods.
        {"others/Swing.anim.json", R"({"format": 1, "length": 1,
            "curves": [{"path": "Door", "property": "rotation", "keys": [{"t": 0, "v": 0}]},
                       {"path": "Window", "property": "rotation", "keys": [{"t": 0, "v": 0}]}],
            "events": [{"t": 0, "method": "Stop"}, {"t": 0.5, "method": "Play", "arg": "Swing"},
                       {"t": 0.6, "method": "Dance"}, {"t": 1, "method": "Stop", "arg": 1}]})"},
        {"others/Broken.anim.json", R"({"format": 1, "wrap": "twice"})"},
    });
    auto problems = CheckAnimations(dir.path());
    // Sorting removes the dependence on directory order. Capitals come before small letters in
    // ASCII, which puts the "animation clip" line last in the expected list.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Gate/Hinge: clip Swing animates 'Window', which is no node below it",
                            "Gate/Hinge: clip Swing calls Dance(), which no component of the node declares",
                            "Gate/Hinge: clip Swing calls Stop(int), which no component of the node declares",
                            "Gate/Hinge: no animation clip 'Gone'",
                            "animation clip 'Broken': 'wrap' must be \"once\", \"loop\" or \"pingpong\"",
                        }));
}

}  // namespace

namespace {

// A cut-scene that opens a chapter covers its room from its first frame, and one that leaves a
// chapter covers the old room until its leaving event: neither shows a room it is not about.
struct CoverCase {
    const char* clip;
    const char* card;  // the full-screen picture
    bool atStart;      // else at the clip's last event
};

// GoogleTest picks this up by argument-dependent lookup and prints the clip name in place of the
// struct's raw bytes.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.clip; }

class CutSceneCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CutSceneCover, TheCardIsOpaqueWhereARoomWouldShow) {
    const CoverCase& c = GetParam();
    const std::string file = testing_support::SourceDir() + "/content/bundles/others/cutscenes/" + c.clip + ".anim.json";
    auto text = engine::ReadFile(file);
    ASSERT_TRUE(text) << file;
    std::string error;
    auto clip = engine::AnimationClip::Parse(*text, c.clip, error);
    ASSERT_TRUE(clip) << error;
    // The last event's time is read through back(), which is undefined on an empty list, so this
    // check has to come first.
    ASSERT_FALSE(clip->events.empty());
    const float t = c.atStart ? 0.f : clip->events.back().time;
    for (const auto& curve : clip->curves) {
        // Curves of other nodes, and the card's curves for other properties, say nothing about
        // cover. An alpha value sits in element 0 of the sampled value, and 1 is fully opaque.
        if (curve.path != c.card || curve.property != engine::AnimatedProperty::Alpha) continue;
        EXPECT_FLOAT_EQ(engine::AnimationClip::ValueAt(curve, t)[0], 1) << c.card << " at " << t << " s";
    }
}

// The first clip must hide the room at time 0; the second must still hide it at the moment of its
// last event.
INSTANTIATE_TEST_SUITE_P(Chapters, CutSceneCover,
                         ::testing::Values(CoverCase{"Anim1Clip", "Card", true}, CoverCase{"Anim2Clip", "Card", false}),
                         [](const auto& info) { return std::string(info.param.clip); });

}  // namespace
