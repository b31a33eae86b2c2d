/*
 * Parses JSON templates, instantiates them and checks the copies, the lifecycle calls and the
 * refusal messages. Three test types declare through Reflect which fields and methods the JSON may
 * use. Their methods write to the log behind g_log, which TemplateWorld points at its own vector,
 * so tests read call order and arguments there. Load parses JSON, Instantiate builds a live copy,
 * and references must lead into that same copy. A parameterised suite feeds bad input to Parse;
 * the last tests cover bundles, files, includes and the type registry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"
#include "tests/support/CasePrinter.h"

using engine::GameObject;
using engine::Ref;
using engine::TypeBuilder;

// Components are built by the template code, so a test cannot hand them a log; they find it here
// instead. It is null outside a running TemplateWorld test, and Log then records nothing.
std::vector<std::string>* g_log = nullptr;

namespace tmpl_test {

// The gap between the values matters: the JSON carries the number, so 2 must give Angry, which a
// lookup by position would miss.
enum class Mood { Calm = 0, Angry = 2 };

// A plain record used as a list element, not a component. Its image reference checks that
// references nested inside a list of records are resolved too.
struct Hint {
    int m_Id = 0;
    std::string m_Text;
    Ref<engine::Image> m_Image;
    static void Reflect(TypeBuilder<Hint>& t) {
        t.Field("m_Id", &Hint::m_Id).Field("m_Text", &Hint::m_Text).Field("m_Image", &Hint::m_Image);
    }
};

// Base type with one field and one method of its own, so the tests can check that a Panel takes
// both over through its registered base.
class Widget : public engine::Behaviour {
public:
    void Btn_Base() { Log("Base"); }
    static void Reflect(TypeBuilder<Widget>& t) {
        // Reflect is a member, so it can hand out a pointer to the private field; baseValue() lets
        // tests read what was stored.
        t.Field("m_BaseValue", &Widget::m_BaseValue).Method("Btn_Base", &Widget::Btn_Base);
    }
    int baseValue() const { return m_BaseValue; }

protected:
    // Puts the object's name in front, as in "Room:Open", so that one log can tell several objects
    // apart.
    void Log(const std::string& s) {
        if (g_log) g_log->push_back(name() + ":" + s);
    }

private:
    int m_BaseValue = 0;
};

// Carries fields of many kinds: numbers, an enum, engine structs, lists, records, references and
// an asset. The JSON reaches a field only if Reflect names it; a new member without a Field entry
// is refused as unknown.
class Panel : public Widget {
public:
    int m_Count = 0;
    float m_Speed = 0;
    bool m_Flag = false;
    std::string m_Title;
    Mood m_Mood = Mood::Calm;
    engine::Vector2 m_Offset;
    engine::Vector3 m_Pos3;
    engine::Color m_Tint;
    engine::Rect m_Area;
    std::vector<int> m_Keys;
    std::vector<bool> m_Open;
    std::vector<Hint> m_Hints;
    Ref<GameObject> m_Door;
    Ref<engine::Image> m_DoorImage;
    std::vector<Ref<engine::Image>> m_Images;
    Ref<engine::RectTransform> m_Box;
    Ref<engine::Transform> m_Plain;
    Ref<Panel> m_Other;
    Ref<Widget> m_AnyWidget;
    std::shared_ptr<engine::Sprite> m_Icon;
    // Copy of the title made inside Awake and left out of Reflect, so it shows what the field held
    // at that moment rather than at the end of instantiation.
    std::string titleAtAwake;

    void Awake() override {
        titleAtAwake = m_Title;
        Log("Awake");
    }
    void OnEnable() override { Log("OnEnable"); }
    void Btn_Open() { Log("Open"); }
    void Btn_Go(int i) { Log("Go(" + std::to_string(i) + ")"); }
    // std::to_string writes six decimals, and the first four characters are kept: 0.5 gives
    // "0.500000" and is logged as "0.50". This suits values below 10.
    void Btn_Speed(float f) { Log("Speed(" + std::to_string(f).substr(0, 4) + ")"); }
    void Btn_Say(const std::string& s) { Log("Say(" + s + ")"); }

    // Lists only what Panel adds. m_BaseValue and Btn_Base come from Widget, which the
    // registration below names as the base.
    static void Reflect(TypeBuilder<Panel>& t) {
        t.Field("m_Count", &Panel::m_Count).Field("m_Speed", &Panel::m_Speed).Field("m_Flag", &Panel::m_Flag)
            .Field("m_Title", &Panel::m_Title).Field("m_Mood", &Panel::m_Mood).Field("m_Offset", &Panel::m_Offset)
            .Field("m_Pos3", &Panel::m_Pos3).Field("m_Tint", &Panel::m_Tint).Field("m_Area", &Panel::m_Area)
            .Field("m_Keys", &Panel::m_Keys).Field("m_Open", &Panel::m_Open).Field("m_Hints", &Panel::m_Hints)
            .Field("m_Door", &Panel::m_Door).Field("m_DoorImage", &Panel::m_DoorImage)
            .Field("m_Images", &Panel::m_Images).Field("m_Box", &Panel::m_Box).Field("m_Plain", &Panel::m_Plain)
            .Field("m_Other", &Panel::m_Other).Field("m_AnyWidget", &Panel::m_AnyWidget).Field("m_Icon", &Panel::m_Icon)
            .Method("Btn_Open", &Panel::Btn_Open).Method("Btn_Go", &Panel::Btn_Go)
            .Method("Btn_Speed", &Panel::Btn_Speed).Method("Btn_Say", &Panel::Btn_Say);
    }
};

}  // namespace tmpl_test

// The quoted names are the ones the JSON uses. A record can fill a field but cannot be created as
// a component, which the recordAsComponent case relies on.
ENGINE_REGISTER_RECORD_AS(tmpl_test::Hint, "TestHint")
ENGINE_REGISTER_TYPE_AS(tmpl_test::Widget, engine::Behaviour, "TestWidget")
ENGINE_REGISTER_TYPE_AS(tmpl_test::Panel, tmpl_test::Widget, "TestPanel")

namespace {

using testing_support::operator<<;

using tmpl_test::Panel;

class TemplateWorld : public testing_support::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The world is torn down while g_log still points at the live vector, so objects that log
        // on their way out have a valid target. Only then is the pointer cleared.
        UiWorld::TearDown();
        g_log = nullptr;
    }
    // A parse failure is recorded with its message, but the function still returns null, so
    // callers assert on the result before using it.
    std::shared_ptr<engine::Template> Load(const std::string& json, const std::string& name = "Room") {
        std::string error;
        auto t = engine::Template::Parse(json, name, error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    std::vector<std::string> log;
};

// A sample tree shared by several tests. Plain paths start at the root, and an empty one is the
// root itself, even from Door's button. Paths that begin with a dot start at the node holding the
// component: from Book, "../.." climbs over Shelf to Room and "./Note" is its child. "comp" picks
// the component type on the target. Note is inactive, and Marker has a plain transform instead of
// a rect, so that both forms are covered.
const char* kRoom = R"({"format": 1, "root": {
  "name": "Room",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [{"type": "TestPanel", "fields": {
      "m_BaseValue": 7, "m_Count": -3, "m_Speed": 1.5, "m_Flag": true, "m_Title": "门", "m_Mood": 2,
      "m_Offset": [1, 2], "m_Pos3": [1, 2], "m_Tint": "#FF000080", "m_Area": [1, 2, 3, 4],
      "m_Keys": [3, 1, 2], "m_Open": [true, false],
      "m_Hints": [{"m_Id": 4, "m_Text": "look", "m_Image": {"ref": "Door"}}, {"m_Id": 5}],
      "m_Door": {"ref": "Door"}, "m_DoorImage": {"ref": "Door"},
      "m_Images": [{"ref": "Door"}, null, {"ref": "Shelf/Book"}],
      "m_Box": {"ref": "Shelf"}, "m_Plain": {"ref": "Marker"},
      "m_Other": {"ref": "Shelf/Book/Note"}, "m_AnyWidget": {"ref": "Shelf/Book/Note", "comp": "TestWidget"}}}],
  "children": [
    {"name": "Door", "rect": {"pos": [-100, 0], "size": [80, 160]},
     "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.5], "raycastTarget": true}},
                    {"type": "Button", "fields": {"onClick": [
                        {"target": {"ref": ""}, "method": "Btn_Go", "arg": 3},
                        {"target": {"ref": "", "comp": "TestPanel"}, "method": "Btn_Open"}]}}]},
    {"name": "Shelf", "active": true, "rect": {"pos": [100, 0], "size": [100, 100]}, "children": [
      {"name": "Book", "rect": {"size": [40, 40]}, "components": [
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [
              {"target": {"ref": "../.."}, "method": "Btn_Speed", "arg": 0.5},
              {"target": {"ref": "./Note"}, "method": "Btn_Say", "arg": "hi"},
              {"target": {"ref": "./Note"}, "method": "Btn_Speed", "arg": 2},
              {"target": {"ref": "./Note"}, "method": "Btn_Base"}]}}],
       "children": [{"name": "Note", "active": false, "components": [{"type": "TestPanel", "fields": {"m_Title": "note"}}]}]}]},
    {"name": "Marker", "transform": {"pos": [5, 6, 7], "scale": [2, 2], "rot": 45}}
  ]}})";

TEST_F(TemplateWorld, FieldValuesOfEveryKindReachTheCopy) {
    auto t = Load(kRoom);
    ASSERT_TRUE(t);
    GameObject* room = t->Instantiate(canvas->gameObject());
    auto* p = room->GetComponent<Panel>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->baseValue(), 7);
    EXPECT_EQ(p->m_Count, -3);
    EXPECT_FLOAT_EQ(p->m_Speed, 1.5f);
    EXPECT_TRUE(p->m_Flag);
    EXPECT_EQ(p->m_Title, "门");
    EXPECT_EQ(p->m_Mood, tmpl_test::Mood::Angry);
    EXPECT_EQ(p->m_Offset, (engine::Vector2{1, 2}));
    // Two numbers are enough for a Vector3; z stays 0.
    EXPECT_EQ(p->m_Pos3, (engine::Vector3{1, 2, 0}));
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(p->m_Tint.a, 128.f / 255, 1e-4f);
    EXPECT_EQ(p->m_Tint.r, 1);
    EXPECT_EQ(p->m_Area, (engine::Rect{1, 2, 3, 4}));
    EXPECT_EQ(p->m_Keys, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p->m_Open, (std::vector<bool>{true, false}));
    ASSERT_EQ(p->m_Hints.size(), 2u);
    EXPECT_EQ(p->m_Hints[0].m_Text, "look");
    EXPECT_EQ(p->m_Hints[1].m_Id, 5);
    // The second hint leaves m_Image out, so its reference stays empty.
    EXPECT_FALSE(p->m_Hints[1].m_Image);
    EXPECT_EQ(p->titleAtAwake, "门");  // fields are in place before Awake

    auto* door = engine::RectTransform::Of(room->FindChild("Door"));
    EXPECT_EQ(door->anchoredPosition(), (engine::Vector2{-100, 0}));
    EXPECT_EQ(door->gameObject()->GetComponent<engine::Image>()->color, (engine::Color{1, 1, 1, 0.5f}));
    auto* marker = engine::Transform::Of(room->FindChild("Marker"));
    // A node given by "transform" gets a plain Transform and no UI box.
    EXPECT_FALSE(engine::RectTransform::Of(room->FindChild("Marker")));
    EXPECT_EQ(marker->localPosition(), (engine::Vector3{5, 6, 7}));
    EXPECT_EQ(marker->localRotationZ(), 45);
}

// Two copies of one template live side by side, and each is checked against its own nodes. A
// reference resolved once for the template, or into the first copy, would fail for the second.
TEST_F(TemplateWorld, ReferencesPointIntoTheirOwnCopy) {
    auto t = Load(kRoom);
    ASSERT_TRUE(t);
    GameObject* first = t->Instantiate(canvas->gameObject());
    GameObject* second = t->Instantiate(canvas->gameObject());
    for (GameObject* room : {first, second}) {
        auto* p = room->GetComponent<Panel>();
        GameObject* door = room->FindChild("Door");
        GameObject* book = room->FindChild("Shelf")->FindChild("Book");
        GameObject* note = book->FindChild("Note");
        EXPECT_EQ(p->m_Door.get(), door);
        EXPECT_EQ(p->m_DoorImage.get(), door->GetComponent<engine::Image>());
        ASSERT_EQ(p->m_Images.size(), 3u);
        EXPECT_EQ(p->m_Images[0].get(), door->GetComponent<engine::Image>());
        // The null in the JSON list keeps its place as an empty reference, so Book's image stays
        // at index 2.
        EXPECT_FALSE(p->m_Images[1]);
        EXPECT_EQ(p->m_Images[2].get(), book->GetComponent<engine::Image>());
        EXPECT_EQ(p->m_Hints[0].m_Image.get(), door->GetComponent<engine::Image>());
        EXPECT_EQ(p->m_Box.get(), engine::RectTransform::Of(room->FindChild("Shelf")));
        EXPECT_EQ(p->m_Plain.get(), engine::Transform::Of(room->FindChild("Marker")));
        EXPECT_EQ(p->m_Other.get(), note->GetComponent<Panel>());  // an inactive node, later in the tree
        // The JSON asks for a TestWidget and the node has only a TestPanel; a derived component
        // satisfies the request.
        EXPECT_EQ(p->m_AnyWidget.get(), note->GetComponent<Panel>());
    }
}

TEST_F(TemplateWorld, BoundButtonsCallTheirMethodsWithTheirArguments) {
    auto t = Load(kRoom);
    ASSERT_TRUE(t);
    t->Instantiate(canvas->gameObject());
    // Instantiation has already logged Awake and OnEnable calls; they are dropped so that only the
    // taps are compared.
    log.clear();
    ASSERT_TRUE(Tap("Canvas/Room/Door"));
    EXPECT_EQ(log, (std::vector<std::string>{"Room:Go(3)", "Room:Open"}));
    log.clear();
    // The note is inactive, yet a bound method is still called on it, as the binding says.
    ASSERT_TRUE(Tap("Canvas/Room/Shelf/Book"));
    // The calls follow the order of the onClick list. The integer 2 reaches the float method as
    // 2.00, and Btn_Base is found on a Panel although Widget declares it.
    EXPECT_EQ(log, (std::vector<std::string>{"Room:Speed(0.50)", "Note:Say(hi)", "Note:Speed(2.00)", "Note:Base"}));
}

TEST_F(TemplateWorld, CopyKeepsTheTemplateNameAndCallsLifecycleInTreeOrder) {
    auto t = Load(R"({"format": 1, "root": {"name": "Pop1Box", "components": [{"type": "TestPanel"}], "children": [
        {"name": "A", "components": [{"type": "TestPanel"}], "children": [{"name": "A1", "components": [{"type": "TestPanel"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "TestPanel"}]},
        {"name": "B", "components": [{"type": "TestPanel", "enabled": false}, {"type": "TestPanel"}]}]}})",
                  "Pop1Box");
    ASSERT_TRUE(t);
    GameObject* copy = t->Instantiate();
    EXPECT_EQ(copy->name(), "Pop1Box");
    EXPECT_EQ(copy->Path(), "Pop1Box");
    // A node is finished before its children, and siblings follow in order. Within one node the
    // components are first all awoken and then enabled, which is why B shows two Awake lines
    // before its single OnEnable. Off is inactive and absent.
    EXPECT_EQ(log, (std::vector<std::string>{"Pop1Box:Awake", "Pop1Box:OnEnable", "A:Awake", "A:OnEnable", "A1:Awake",
                                             "A1:OnEnable", "B:Awake", "B:Awake", "B:OnEnable"}));
    // A disabled behaviour is awoken with its object but not enabled.
    auto panels = copy->FindChild("B")->GetComponents<Panel>();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_FALSE(panels[0]->enabled());
    EXPECT_FALSE(panels[0]->isActiveAndEnabled());

    log.clear();
    // Activation makes up for the calls skipped at instantiation, Awake first.
    copy->FindChild("Off")->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Off:Awake", "Off:OnEnable"}));
}

TEST_F(TemplateWorld, InactiveRootWaitsForActivation) {
    auto t = Load(R"({"format": 1, "root": {"name": "Pop", "active": false, "components": [{"type": "TestPanel"}]}})", "Pop");
    ASSERT_TRUE(t);
    GameObject* copy = t->Instantiate(canvas->gameObject());
    EXPECT_FALSE(copy->activeSelf());
    // With the root inactive not even Awake has run; both calls come with SetActive.
    EXPECT_TRUE(log.empty());
    copy->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Pop:Awake", "Pop:OnEnable"}));
}

TEST_F(TemplateWorld, AssetsAreResolvedAtInstantiation) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Boy";
    std::vector<std::string> asked;
    // Stands in for the bundles: it notes each request and knows a single sprite. The type it is
    // asked for follows from the field being filled, Sprite for an image and Font for a text.
    engine::Template::SetAssetResolver([&](const std::string& bundle, const std::string& name, const std::string& type) {
        asked.push_back(bundle + "|" + name + "|" + type);
        return name == "Boy" ? engine::AssetPtr(sprite) : nullptr;
    });
    auto t = Load(R"({"format": 1, "root": {"name": "R", "components": [
        {"type": "Image", "fields": {"sprite": "textures:Boy"}},
        {"type": "TestPanel", "fields": {"m_Icon": {"asset": "Boy"}}},
        {"type": "Text", "fields": {"font": "others:Missing"}}]}})");
    ASSERT_TRUE(t);
    // Set up before instantiation, where the lookup happens. A missing asset is logged and leaves
    // the field empty, but the copy is still built.
    ExpectError("template asset 'others:Missing' (Font) not found");
    GameObject* copy = t->Instantiate();
    EXPECT_EQ(copy->GetComponent<engine::Image>()->sprite, sprite);
    EXPECT_EQ(copy->GetComponent<Panel>()->m_Icon, sprite);
    EXPECT_FALSE(copy->GetComponent<engine::Text>()->font);
    // "textures:Boy" is split at the colon into bundle and name. The form {"asset": "Boy"} names
    // no bundle, so that part arrives empty.
    EXPECT_EQ(asked, (std::vector<std::string>{"textures|Boy|Sprite", "|Boy|Sprite", "others|Missing|Font"}));
}

struct BadCase {
    // Used as the test's name by the generator at the end of the suite, so it must be unique and
    // hold only letters, digits or underscores, as GoogleTest requires.
    const char* label;
    const char* json;
    // A piece of the message that must appear, not the whole text, so the wording around it may
    // change.
    const char* error;
};
void CaseDetail(const BadCase& c, std::ostream& os) { os << "error \"" << c.error << "\""; }

class BadTemplates : public TemplateWorld, public testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplates, AreRefusedWithAClearError) {
    std::string error;
    // Parse alone must refuse the input and explain why; no copy is ever built here.
    EXPECT_FALSE(engine::Template::Parse(GetParam().json, "Bad", error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The cases run from the outside in: JSON syntax and format, node keys, component types, field
// values, references, and button bindings. Apart from the first few, each is well formed except
// for the one thing its label names, so that the expected message cannot come from another check.
// In outOfRange, 4294967296 is 2 to the power of 32, too large for a 32-bit int. In ambiguousPath
// two children are both called X, so the path cannot choose between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplates,
    testing::Values(
        BadCase{"notJson", "{\"format\": 1,", "not valid JSON"},
        BadCase{"noFormat", R"({"root": {"name": "R"}})", "'format' must be 1"},
        BadCase{"unknownNodeKey", R"({"format": 1, "root": {"name": "R", "actve": false}})", "unknown key 'actve'"},
        BadCase{"nameless", R"({"format": 1, "root": {"name": "R", "children": [{}]}})", "needs a \"name\""},
        BadCase{"unknownType", R"({"format": 1, "root": {"name": "R", "components": [{"type": "Nope"}]}})",
                "node 'R': unknown component type 'Nope'"},
        BadCase{"recordAsComponent", R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestHint"}]}})",
                "unknown component type 'TestHint'"},
        BadCase{"notCreatable", R"({"format": 1, "root": {"name": "R", "components": [{"type": "Component"}]}})",
                "cannot be created"},
        BadCase{"transformAsComponent",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "RectTransform"}]}})",
                "given by 'rect' or 'transform'"},
        BadCase{"unknownField",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel", "fields": {"m_Nope": 1}}]}})",
                "component 'TestPanel' field m_Nope: unknown field"},
        BadCase{"unknownRecordField",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel", "fields": {"m_Hints": [{"m_X": 1}]}}]}})",
                "field m_Hints[0].m_X: unknown field of TestHint"},
        BadCase{"wrongValue",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel", "fields": {"m_Count": "3"}}]}})",
                "expected an integer"},
        BadCase{"outOfRange",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel", "fields": {"m_Count": 4294967296}}]}})",
                "integer out of range"},
        BadCase{"missingPath",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel", "fields": {"m_Door": {"ref": "Nowhere"}}}]}})",
                "no node at path 'Nowhere'"},
        BadCase{"aboveRoot",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel", "fields": {"m_Door": {"ref": ".."}}}]}})",
                "goes above the root"},
        BadCase{"ambiguousPath",
                R"({"format": 1, "root": {"name": "R", "children": [{"name": "X"}, {"name": "X"}],
                    "components": [{"type": "TestPanel", "fields": {"m_Door": {"ref": "X"}}}]}})",
                "is ambiguous"},
        BadCase{"missingComponent",
                R"({"format": 1, "root": {"name": "R", "children": [{"name": "X"}],
                    "components": [{"type": "TestPanel", "fields": {"m_DoorImage": {"ref": "X"}}}]}})",
                "node 'X' has no Image"},
        BadCase{"wrongComponentType",
                R"({"format": 1, "root": {"name": "R", "children": [{"name": "X", "components": [{"type": "Image"}]}],
                    "components": [{"type": "TestPanel", "fields": {"m_DoorImage": {"ref": "X", "comp": "Text"}}}]}})",
                "'Text' is not a Image"},
        BadCase{"boxOfPlainNode",
                R"({"format": 1, "root": {"name": "R", "children": [{"name": "X", "transform": {}}],
                    "components": [{"type": "TestPanel", "fields": {"m_Box": {"ref": "X"}}}]}})",
                "has no UI box"},
        BadCase{"unknownMethod",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel"},
                    {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "method": "Btn_Nope"}]}}]}})",
                "has a bindable method Btn_Nope()"},
        BadCase{"methodArgument",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel"},
                    {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "method": "Btn_Go", "arg": "x"}]}}]}})",
                "'Btn_Go' on node 'R' does not take a string"},
        BadCase{"methodOnOtherType",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel"},
                    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "", "comp": "Image"}, "method": "Btn_Open"}]}}]}})",
                "no component Image on node 'R'"},
        BadCase{"bindingArgumentKind",
                R"({"format": 1, "root": {"name": "R", "components": [{"type": "TestPanel"},
                    {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "method": "Btn_Go", "arg": [1]}]}}]}})",
                "an int, a float or a string"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TemplateWorld, BundlesDecodeTheTemplateKind) {
    std::string error;
    // Goes through the decoder registered for the kind "template", as opposed to calling Parse
    // directly.
    auto asset = engine::AssetDecoders::Decode("template", "Room", kRoom, nlohmann::ordered_json::object(), error);
    auto t = engine::AssetAs<engine::Template>(asset);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->name, "Room");
    // The nodes lie in one flat list, parents before children: Room, Door, Shelf, Book, Note,
    // Marker. Marker is therefore at index 5, with a path that leaves out the root's name.
    EXPECT_EQ(t->nodes().size(), 6u);
    EXPECT_EQ(t->nodes()[5].path, "Marker");
    // An empty array is valid JSON but no template, and the message names the asset that failed.
    EXPECT_FALSE(engine::AssetDecoders::Decode("template", "Bad", "[]", nlohmann::ordered_json::object(), error));
    EXPECT_NE(error.find("template 'Bad'"), std::string::npos);
}

TEST_F(TemplateWorld, ContentFilesLoadByFileName) {
    std::string path = dataDir() + "/Pop2TreeHouse.tmpl.json";
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // it is loaded.
    std::ofstream(path) << R"({"format": 1, "root": {"name": "Pop2TreeHouse"}})";
    std::string error;
    auto t = engine::Template::LoadFile(path, error);
    ASSERT_TRUE(t) << error;
    // The template's name is the file name without ".tmpl.json".
    EXPECT_EQ(t->name, "Pop2TreeHouse");
    EXPECT_EQ(t->Instantiate()->name(), "Pop2TreeHouse");
    EXPECT_FALSE(engine::Template::LoadFile(dataDir() + "/missing.json", error));
}

// Content checks load templates from content/ with their part files, inside the given folder only.
TEST_F(TemplateWorld, ContentFilesResolveTheirIncludes) {
    // Writing a file does not create its folders, so they are made first.
    std::filesystem::create_directories(dataDir() + "/prefabs/rooms");
    std::ofstream(dataDir() + "/prefabs/rooms/Room.tmpl.json")
        << R"({"format": 1, "root": {"name": "Room", "children": [{"include": "../parts/Shelf.node.json"}]}})";
    std::filesystem::create_directories(dataDir() + "/prefabs/parts");
    std::ofstream(dataDir() + "/prefabs/parts/Shelf.node.json") << R"({"name": "Shelf"})";
    std::string error;
    // The include path counts from the folder of the file that contains it: prefabs/rooms plus
    // "../parts" leads to prefabs/parts. The second argument is the folder that includes may not
    // leave, and prefabs holds both files.
    auto t = engine::Template::LoadFile(dataDir() + "/prefabs/rooms/Room.tmpl.json", dataDir() + "/prefabs", error);
    ASSERT_TRUE(t) << error;
    // The included node takes its place in the tree like one written inline.
    EXPECT_EQ(t->nodes().back().path, "Shelf");
    // By default the content folder is the template's own: the part above it is out of reach.
    EXPECT_FALSE(engine::Template::LoadFile(dataDir() + "/prefabs/rooms/Room.tmpl.json", error));
    EXPECT_NE(error.find("goes outside the content folder"), std::string::npos) << error;
}

TEST_F(TemplateWorld, RegistryCallsOnlyDeclaredMethods) {
    EXPECT_TRUE(engine::TypeRegistry::Problems().empty());
    GameObject* go = GameObject::Create("Obj");
    std::string error;
    auto* panel = dynamic_cast<Panel*>(engine::TypeRegistry::Create("TestPanel", go, error));
    ASSERT_TRUE(panel) << error;
    // A second component that answers to Btn_Base, so SendMessage has two receivers on one object.
    go->AddComponent<tmpl_test::Widget>();
    log.clear();

    EXPECT_TRUE(engine::TypeRegistry::Invoke(panel, "Btn_Go", 4));
    EXPECT_TRUE(engine::TypeRegistry::Invoke(panel, "Btn_Base"));  // declared by the base
    EXPECT_TRUE(engine::TypeRegistry::Invoke(panel, "Btn_Speed", 1));  // an int widens to a float form
    EXPECT_FALSE(engine::TypeRegistry::Invoke(panel, "Awake"));       // not declared, not callable
    EXPECT_FALSE(engine::TypeRegistry::Invoke(panel, "Btn_Go", std::string("x")));
    // Returns how many components took the message. The Panel answers through its base and the
    // Widget directly, which gives the last two "Obj:Base" entries below.
    EXPECT_EQ(engine::TypeRegistry::SendMessage(go, "Btn_Base"), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"Obj:Go(4)", "Obj:Base", "Obj:Speed(1.00)", "Obj:Base", "Obj:Base"}));

    EXPECT_TRUE(engine::TypeRegistry::SetField(panel, "m_Keys", nlohmann::json::array({9, 8}), error)) << error;
    EXPECT_EQ(panel->m_Keys, (std::vector<int>{9, 8}));
    // A reference is a path inside a template, and a live object set up directly has none to
    // search, so the field is refused.
    EXPECT_FALSE(engine::TypeRegistry::SetField(panel, "m_Door", {{"ref", ""}}, error));
    EXPECT_NE(error.find("references can only point into a template"), std::string::npos);
    EXPECT_FALSE(engine::TypeRegistry::SetField(panel, "m_Nope", 1, error));
    // TestHint is registered, but as a record, so it cannot be created on an object.
    EXPECT_FALSE(engine::TypeRegistry::Create("TestHint", go, error));

    // The dump describes each type by its registered names: the base, and for each field a type
    // name, where a list of image references reads "Image[]".
    auto dump = engine::TypeRegistry::Dump();
    EXPECT_EQ(dump["TestPanel"]["base"], "TestWidget");
    EXPECT_EQ(dump["TestPanel"]["fields"]["m_Images"], "Image[]");
    EXPECT_EQ(dump["Button"]["fields"]["onClick"], "BoundEvent");
}

}  // namespace
