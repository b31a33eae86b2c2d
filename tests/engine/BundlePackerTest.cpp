/*
 * Packs folders of loose content files into bundles and checks the results by loading them again.
 * Within a bundle folder, file extensions and sidecar files decide which assets come out, and
 * template parts are merged into the template that includes them. PackFolder is tested for single
 * bundles and for its refusals; PackContent is tested for whole content trees, the MD5 file names,
 * the list of packs and the removal of older ones. The last test compares the build's own products
 * with a fresh pack, so it needs a finished build to read from.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundlePacker.h"
#include "engine/bundle/BundleReader.h"
#include "engine/bundle/Md5.h"
#include "engine/core/FileIO.h"
#include "engine/template/Template.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/TestWorld.h"

using engine::BundlePacker;
using engine::PackedBundle;
namespace fs = std::filesystem;

namespace {

using testing_support::operator<<;

class BundlePackerTest : public testing_support::TestWorld {
protected:
    std::string Content() const { return dataDir() + "/content"; }
};

TEST_F(BundlePackerTest, FileNamesAndSidecarsDecideTheAssets) {
    std::string red = testing_support::SolidPng(16, 8, engine::Color{1, 0, 0, 1});
    // A sidecar belongs to the picture with the same stem in the same folder, as Cut.sprite.json
    // does to Cut.png. The .gitkeep must be passed over quietly, although other unknown files make
    // the pack fail.
    testing_support::WriteTree(Content() + "/textures", {
        {"ui/Plain.png", red},
        {"ui/Cut.png", red},
        {"ui/Cut.sprite.json", R"({"rect":[0,0,8,8],"pivot":[0,0]})"},
        {"atlas/Sheet.png", red},
        {"atlas/Sheet.atlas.json", R"({"sprites":[{"name":"Left","rect":[0,0,8,8]},{"name":"Right","rect":[8,0,8,8]}]})"},
        {"paint/Canvas.png", red},
        {"paint/Canvas.texture.json", R"({"readable":true})"},
        {"Tone.wav", testing_support::ToneWav(10)},
        {"Info.txt", "hello"},
        {"Rows.json", R"({"Infos":[]})"},
        {"Window_Start.tmpl.json", R"({"format":1,"root":{"name":"Window_Start"}})"},
        {"Glow.mat.json", R"({"shader":"Default"})"},
        {".gitkeep", ""},
    });
    PackedBundle packed;
    std::string error;
    ASSERT_TRUE(BundlePacker::PackFolder("textures", Content() + "/textures", packed, error)) << error;
    // The hash is taken over the finished bytes, so the file name changes exactly when the content
    // of the pack does, barring MD5 collisions.
    EXPECT_EQ(packed.fileName(), "textures_" + engine::Md5Hex(packed.bytes));

    auto bundle = engine::AssetBundle::LoadFromMemory(packed.bytes, &error);
    ASSERT_TRUE(bundle) << error;
    auto plain = bundle->LoadAsset<engine::Sprite>("Plain");
    ASSERT_TRUE(plain);
    // With no sidecar a picture becomes a sprite covering all of its 16x8 pixels, with the pivot
    // in the middle.
    EXPECT_EQ(plain->rect, engine::Rect(0, 0, 16, 8));
    EXPECT_EQ(plain->pivot.x, 0.5f);
    auto cut = bundle->LoadAsset<engine::Sprite>("Cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->rect, engine::Rect(0, 0, 8, 8));
    EXPECT_EQ(cut->pivot.y, 0.f);
    auto right = bundle->LoadAsset<engine::Sprite>("Right");
    ASSERT_TRUE(right);
    // The atlas cuts the 16 pixel wide sheet into two halves, the right one starting at x = 8.
    EXPECT_EQ(right->rect.x, 8.f);
    EXPECT_TRUE(bundle->LoadAsset<engine::Sprite>("Left"));
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("Sheet")) << "an atlas picture is no sprite of its own";
    EXPECT_TRUE(bundle->LoadAsset<engine::Texture2D>("Canvas"));
    // A texture sidecar turns the picture into a texture instead of a sprite; it does not yield
    // both.
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("Canvas"));
    EXPECT_TRUE(bundle->LoadAsset<engine::AudioClip>("Tone"));
    EXPECT_TRUE(bundle->LoadAsset<engine::TextAsset>("Info"));
    EXPECT_TRUE(bundle->LoadAsset<engine::TextAsset>("Rows"));
    auto glow = bundle->LoadAsset<engine::DataAsset>("Glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->kind, "material");
    auto names = bundle->GetAllAssetNames();
    // Only the template's name is looked for here; loading and instantiating one is left to the
    // test of included parts.
    EXPECT_NE(std::find(names.begin(), names.end(), "Window_Start"), names.end());
}

// A folder that must not pack: paths relative to the bundle folder with their contents, and a part
// of the error that has to appear. Both the plain cases and the include cases use it.
struct BadContent {
    const char* label;
    std::map<std::string, std::string> files;
    const char* expected;
};
void CaseDetail(const BadContent& c, std::ostream& os) { os << "error \"" << c.expected << "\""; }

class BadContentTest : public BundlePackerTest, public ::testing::WithParamInterface<BadContent> {};

// Each row has one fault, so the expected text can be tied to it. In the rect row, 2 + 4 = 6
// passes the picture's 4 pixels. In the last row the files sit in different folders, yet both
// become a text asset called "info" once case is ignored, for folders are no part of an asset's
// name.
const BadContent kBad[] = {
    {"unknown file type", {{"notes.docx", "x"}}, "unknown kind of file"},
    {"template that is not JSON", {{"W.tmpl.json", "{"}}, "not a JSON object"},
    {"material that is not JSON", {{"M.mat.json", "nope"}}, "not valid JSON"},
    {"sidecar without its picture", {{"Lost.sprite.json", "{}"}}, "no picture"},
    {"picture that is no PNG", {{"Bad.png", "text"}}, "not a readable PNG"},
    {"sound that is no WAV", {{"Bad.wav", "text"}}, "RIFF"},
    {"sprite rect outside the picture",
     {{"S.png", testing_support::SolidPng(4, 4, engine::Color{})}, {"S.sprite.json", R"({"rect":[2,2,4,4]})"}},
     "outside"},
    {"misspelt sidecar key",
     {{"S.png", testing_support::SolidPng(4, 4, engine::Color{})}, {"S.sprite.json", R"({"pivto":[0,0]})"}},
     "unknown key 'pivto'"},
    {"two sidecars for one picture",
     {{"S.png", testing_support::SolidPng(4, 4, engine::Color{})}, {"S.sprite.json", "{}"}, {"S.texture.json", "{}"}},
     "more than one sidecar"},
    {"names colliding in letter case", {{"a/Info.txt", "1"}, {"b/info.txt", "2"}}, "collides"},
};

TEST_P(BadContentTest, IsRejectedNamingTheFile) {
    // The folder name "b" is part of the contract with the include cases: their expected messages
    // begin with "b/". Renaming it here means changing them too.
    testing_support::WriteTree(Content() + "/b", GetParam().files);
    PackedBundle packed;
    std::string error;
    EXPECT_FALSE(BundlePacker::PackFolder("b", Content() + "/b", packed, error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContentTest, ::testing::ValuesIn(kBad), [](const auto& info) {
    // Turns the label into a legal gtest name. Two labels in this array that differ only in
    // punctuation or spaces would clash; the include cases have their own prefix and cannot clash
    // with these.
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// A chapter written as a template and its part files packs as one resolved template.
TEST_F(BundlePackerTest, TemplatesIncludePartFilesAtPackTime) {
    // Deliberately compact, unlike the indented form the packer writes for a resolved template, so
    // any rewriting of a template without includes shows up in the byte comparison.
    const std::string plain = "{\"format\":1,\"root\":{\"name\":\"Plain\"}}";
    testing_support::WriteTree(Content() + "/prefabs", {
        {"Chapter.tmpl.json", R"({"format": 1, "root": {"name": "Chapter",
            "components": [{"type": "ScrollRect", "fields": {"content": {"ref": "Pop/Inner/Deep"}}}],
            "children": [{"include": "Chapter/Room.node.json"}, {"include": "Chapter/Pop.node.json"}]}})"},
        // An array of nodes is spliced in place.
        {"Chapter/Room.node.json", R"([{"name": "Wall"}, {"name": "Door"}])"},
        // Nested: a part including a part, by a path relative to itself.
        {"Chapter/Pop.node.json", R"({"name": "Pop", "children": [{"include": "parts/Inner.node.json"}]})"},
        {"Chapter/parts/Inner.node.json", R"({"name": "Inner", "children": [{"name": "Deep"}]})"},
        {"Plain.tmpl.json", plain},
        // A part nothing includes (a chapter being written) is left out.
        {"Spare.node.json", R"({"name": "Spare"})"},
    });
    PackedBundle packed;
    std::string error;
    ASSERT_TRUE(BundlePacker::PackFolder("prefabs", Content() + "/prefabs", packed, error)) << error;
    engine::BundleContents contents;
    // Reads the archive below the level of assets, because leftover part files would not show when
    // loading templates by name. Paths inside the bundle get the prefix "assets/".
    ASSERT_TRUE(engine::BundleReader::Read(packed.bytes, contents, error)) << error;
    std::vector<std::string> files;
    for (const auto& [path, bytes] : contents.files) files.push_back(path);
    EXPECT_EQ(files, (std::vector<std::string>{"assets/Chapter.tmpl.json", "assets/Plain.tmpl.json"}))
        << "parts are no files of the bundle";
    EXPECT_EQ(contents.files["assets/Plain.tmpl.json"], plain) << "a template without includes keeps its bytes";
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(contents.files["assets/Chapter.tmpl.json"].rfind("{\n \"format\": 1,\n \"root\": {\n  \"name\"", 0), 0u)
        << "written resolved, with one space of indent";

    auto bundle = engine::AssetBundle::LoadFromMemory(packed.bytes, &error);
    ASSERT_TRUE(bundle) << error;
    auto chapter = bundle->LoadAsset<engine::Template>("Chapter");
    ASSERT_TRUE(chapter);
    std::vector<std::string> paths;
    // Nodes come parent first and in child order, and the root's own path is empty. Room's array
    // puts Wall and Door where its single include stood, ahead of Pop.
    for (const auto& node : chapter->nodes()) paths.push_back(node.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"", "Wall", "Door", "Pop", "Pop/Inner", "Pop/Inner/Deep"}));
    engine::GameObject* copy = chapter->Instantiate();
    auto* scroll = copy->GetComponent<engine::ScrollRect>();
    ASSERT_TRUE(scroll);
    // The reference is written in the top file, but its target lies two includes down. It must
    // resolve to the node of this very copy, hence the comparison of pointers.
    engine::Transform* deep = copy->GetComponent<engine::RectTransform>()->Find("Pop/Inner/Deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(scroll->content.get(), deep) << "a reference across parts";
}

const BadContent kBadIncludes[] = {
    {"include cycle",
     {{"T.tmpl.json", R"({"format":1,"root":{"name":"T","children":[{"include":"a/A.node.json"}]}})"},
      {"a/A.node.json", R"({"name":"A","children":[{"include":"B.node.json"}]})"},
      {"a/B.node.json", R"({"name":"B","children":[{"include":"../a/A.node.json"}]})"}},
     "b/a/B.node.json: node 'T/A/B' child 0: include '../a/A.node.json': include cycle: a/A.node.json -> "
     "a/B.node.json -> a/A.node.json"},
    {"missing part",
     {{"T.tmpl.json", R"({"format":1,"root":{"name":"T","children":[{"name":"X"},{"include":"Gone.node.json"}]}})"}},
     "b/T.tmpl.json: node 'T' child 1: include 'Gone.node.json': no such file Gone.node.json"},
    {"part outside the content folder",
     {{"T.tmpl.json", R"({"format":1,"root":{"name":"T","children":[{"include":"../../Secret.node.json"}]}})"}},
     "b/T.tmpl.json: node 'T' child 0: include '../../Secret.node.json': goes outside the content folder"},
    {"absolute part path",
     {{"T.tmpl.json", R"({"format":1,"root":{"include":"/etc/Secret.node.json"}})"}},
     "b/T.tmpl.json: root: include '/etc/Secret.node.json': not a relative"},
    {"include of a template file",
     {{"T.tmpl.json", R"({"format":1,"root":{"include":"U.tmpl.json"}})"},
      {"U.tmpl.json", R"({"format":1,"root":{"name":"U"}})"}},
     "b/T.tmpl.json: root: include 'U.tmpl.json': an included file must be a part file (*.node.json)"},
    {"include with other keys",
     {{"T.tmpl.json", R"({"format":1,"root":{"include":"P.node.json","name":"T"}})"},
      {"P.node.json", R"({"name":"P"})"}},
     "an include takes no other keys"},
    {"several nodes for the root",
     {{"T.tmpl.json", R"({"format":1,"root":{"include":"P.node.json"}})"},
      {"P.node.json", R"([{"name":"P"},{"name":"Q"}])"}},
     "a part with several nodes cannot stand for one node"},
    {"part that is not JSON",
     {{"T.tmpl.json", R"({"format":1,"root":{"include":"P.node.json"}})"}, {"P.node.json", "{"}},
     "b/P.node.json: file: not valid JSON"},
};

// A second set of rows for the same test body. The prefix must differ from the first one's, as
// gtest tells instantiations of one suite apart by it.
INSTANTIATE_TEST_SUITE_P(Includes, BadContentTest, ::testing::ValuesIn(kBadIncludes), [](const auto& info) {
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST_F(BundlePackerTest, RefusesABundleNameThatIsNotLowerCase) {
    // The content itself is fine, so the capital letter in the name is all there is to object to.
    testing_support::WriteTree(Content() + "/Textures", {{"a.txt", "a"}});
    PackedBundle packed;
    std::string error;
    EXPECT_FALSE(BundlePacker::PackFolder("Textures", Content() + "/Textures", packed, error));
    EXPECT_NE(error.find("lower-case"), std::string::npos);
}

TEST_F(BundlePackerTest, PackContentWritesMd5NamesAndTheListAndReplacesOlderPacks) {
    // A.txt in alpha and in beta gives the same text asset "a" twice. Across bundles that is a
    // warning and the pack goes through; within one bundle it is an error.
    testing_support::WriteTree(Content(), {{"alpha/A.txt", "a"}, {"beta/B.txt", "b"}, {"beta/A.txt", "again"}});
    std::string out = dataDir() + "/out", list = dataDir() + "/abmd5";
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(BundlePacker::PackContent(Content(), out, list, warnings, error)) << error;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("text:a is in both alpha and beta"), std::string::npos);

    auto names = *engine::ReadFile(list);
    // The list is a single line of names parted by commas, with no space or line break even at the
    // end. Code that splits it at commas alone would otherwise get a damaged last name.
    EXPECT_EQ(names.find('\n'), std::string::npos);
    EXPECT_EQ(names.find(' '), std::string::npos);
    std::string firstBeta;
    for (const auto& item : fs::directory_iterator(out)) {
        std::string leaf = item.path().filename().string();
        EXPECT_NE(names.find(leaf), std::string::npos) << leaf;
        // The last 32 characters of a pack's name are the hex MD5 of the file on disk.
        EXPECT_EQ(leaf.substr(leaf.size() - 32), engine::Md5Hex(*engine::ReadFile(item.path().string())));
        // Directory iteration has no fixed order, so the pack is recognised by its prefix. The
        // name is kept to look for it after the next pack.
        if (leaf.rfind("beta_", 0) == 0) firstBeta = leaf;
    }

    // New content gives beta a new hash and so a new file name. Without cleaning up, the old pack
    // would stay beside it and the folder would hold three files instead of two.
    testing_support::WriteTree(Content(), {{"beta/B.txt", "changed"}});
    ASSERT_TRUE(BundlePacker::PackContent(Content(), out, list, warnings, error)) << error;
    EXPECT_FALSE(fs::exists(out + "/" + firstBeta)) << "the older pack of beta is removed";
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
}

TEST_F(BundlePackerTest, BundleFoldersInSeveralContentFoldersArePackedTogether) {
    std::string authored = dataDir() + "/authored", generated = dataDir() + "/generated";
    std::string red = testing_support::SolidPng(8, 8, engine::Color{1, 0, 0, 1});
    // "textures" occurs in both roots and has to end up as one bundle holding the pictures of
    // both; "sounds" is in the first root only.
    testing_support::WriteTree(authored, {{"textures/Hand.png", red}, {"sounds/Info.txt", "i"}});
    testing_support::WriteTree(generated, {{"textures/art/list/Made.png", red}, {"textures/art/list/Made.sprite.json",
                                                                                 R"({"rect":[0,0,4,4]})"}});
    std::string out = dataDir() + "/out", list = dataDir() + "/abmd5";
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(BundlePacker::PackContent({authored, generated}, out, list, warnings, error)) << error;
    auto names = *engine::ReadFile(list);
    // The list is in order of bundle name, so "sounds" comes before "textures". With just two
    // entries, everything after the first comma is the file name of the textures pack.
    EXPECT_EQ(names.rfind("sounds_", 0), 0u) << names;
    auto textures = names.substr(names.find(",") + 1);
    auto bundle = engine::AssetBundle::LoadFromFile(out + "/" + textures, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_TRUE(bundle->LoadAsset<engine::Sprite>("Hand"));
    auto made = bundle->LoadAsset<engine::Sprite>("Made");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->rect, engine::Rect(0, 0, 4, 4)) << "a sidecar is read from the folder its picture is in";

    // The same file from two folders is refused, as a name used twice would be.
    testing_support::WriteTree(generated, {{"textures/Hand.png", red}});
    EXPECT_FALSE(BundlePacker::PackContent({authored, generated}, out, list, warnings, error));
    EXPECT_NE(error.find("textures/Hand.png: in both"), std::string::npos) << error;
    // The duplicate path has to go first, or the next pack would fail for the same reason again.
    // The new file has a path of its own, and only the sprite name "Hand" is taken twice.
    fs::remove(generated + "/textures/Hand.png");
    testing_support::WriteTree(generated, {{"textures/art/other/Hand.png", red}});
    EXPECT_FALSE(BundlePacker::PackContent({authored, generated}, out, list, warnings, error));
    EXPECT_NE(error.find("collides"), std::string::npos) << error;
}

// The build packs content/bundles with the generated placeholders; its products must match a
// fresh pack of the same sources.
TEST_F(BundlePackerTest, TheBuildsBundlesAreCurrentDeterministicAndNamedByTheirMd5) {
    std::string source = testing_support::SourceDir();
    std::string build = testing_support::BuildDir();
    auto built = engine::ReadFile(std::string(build) + "/app/Resources/abmd5");
    ASSERT_TRUE(built);
    std::vector<std::string> names;
    // The bound includes the size itself so that an empty piece after a trailing comma is counted
    // and upsets the check for five names. For "a,b" the pieces start at 0 and 2, then start
    // becomes 4, past the size of 3, and the loop ends.
    for (size_t start = 0; start <= built->size();) {
        size_t end = built->find(',', start);
        if (end == std::string::npos) end = built->size();
        names.push_back(built->substr(start, end - start));
        start = end + 1;
    }
    // Fatal, because the code below indexes names 0 to 4 directly.
    ASSERT_EQ(names.size(), 5u) << *built;
    const char* bundles[] = {"gamedatas", "others", "prefabs", "sounds", "textures"};
    for (size_t i = 0; i < 5; ++i) {
        // Cuts off 33 characters, the underscore and the 32 hex digits, leaving the bare bundle
        // name. The fixed array also pins the alphabetical order of the list.
        EXPECT_EQ(names[i].substr(0, names[i].size() - 33), bundles[i]);
        auto bytes = engine::ReadFile(std::string(build) + "/app/StreamingAssets/Android/" + names[i]);
        ASSERT_TRUE(bytes) << names[i];
        EXPECT_EQ(names[i].substr(names[i].size() - 32), engine::Md5Hex(*bytes));
    }

    std::vector<std::string> warnings;
    std::string error;
    for (const char* copy : {"one", "two"}) {
        std::string out = dataDir() + "/" + copy;
        ASSERT_TRUE(BundlePacker::PackContent({source + "/content/bundles", build + "/content/generated"}, out,
                                              out + ".abmd5", warnings, error))
            << error;
        // Each name contains the MD5 of its bundle, so an equal list means equal contents as well.
        // A difference here means that the sources have changed since the build or that packing
        // gave other bytes for the same input.
        EXPECT_EQ(*engine::ReadFile(out + ".abmd5"), *built);
    }
    for (const auto& name : names)
        EXPECT_EQ(engine::ReadFile(dataDir() + "/one/" + name), engine::ReadFile(dataDir() + "/two/" + name));

    // The sample request lists' placeholders are in the bundles they name.
    auto textures = engine::AssetBundle::LoadFromFile(build + "/app/StreamingAssets/Android/" + names[4], &error);
    // The indexes rest on the order checked above: 3 is sounds and 4 is textures.
    auto sounds = engine::AssetBundle::LoadFromFile(build + "/app/StreamingAssets/Android/" + names[3], &error);
    ASSERT_TRUE(textures && sounds) << error;
    auto picture = textures->LoadAsset<engine::Sprite>("PlaceholderSample");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rect, engine::Rect(0, 0, 128, 64));
    auto tone = sounds->LoadAsset<engine::AudioClip>("PlaceholderSampleTone");
    ASSERT_TRUE(tone);
    EXPECT_GT(tone->length(), 0.1f);
}

}  // namespace
