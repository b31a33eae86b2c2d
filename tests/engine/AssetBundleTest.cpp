/*
 * Tests the path of an asset bundle from writer to archive bytes, manifest, loaded bundle and
 * decoded asset. MixedBundle and RawZip supply the bytes: the first goes through BundleWriter, the
 * second takes entries as given and so can hold contents a writer would refuse. Two tables of
 * cases feed manifest texts straight to the parser, and a third feeds broken archives to the
 * loader. The later tests watch when work happens: pictures decode at the first pixel read, CRC
 * errors show at an entry's first use, and load requests are counted while they run. Some state is
 * static and outlives a single test, such as the decoder registry, the running load count and the
 * decode-ahead switch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleReader.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/FileIO.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/TestWorld.h"

using engine::AssetBundle;
using engine::BundleManifestEntry;
using engine::BundleWriter;
using Json = nlohmann::ordered_json;

namespace {

using testing_support::operator<<;

// The fixture adds only an archive builder to TestWorld, which supplies the data directory, the
// frame stepping and the expected-error checks used below. The builder is static because it needs
// no world state; equal arguments must give equal bytes.
class AssetBundleTest : public testing_support::TestWorld {
protected:
    // A bundle with one asset of every engine kind, including a sprite and a texture named alike.
    static std::string MixedBundle(bool reversed = false) {
        BundleWriter writer("mixed");
        // The bool asks the writer to deflate the file. Logo.png is stored as it is, which lets a
        // later test find and alter its bytes inside the archive. The font needs its length
        // spelled out: its first byte is NUL, so a plain C string would be empty, and 4 bytes plus
        // the 9 of "fontbytes" make 13.
        std::vector<std::pair<std::string, std::pair<std::string, bool>>> files = {
            {"a/Table.txt", {"id,name\n1,key\n", true}},
            {"a/Logo.png", {testing_support::SolidPng(8, 4, engine::Color{1, 0, 0, 1}), false}},
            {"a/Tone.wav", {testing_support::ToneWav(100), true}},
            {"a/Font.ttf", {std::string("\0\1\0\0fontbytes", 13), false}},
            {"a/Mat.mat.json", {R"({"shader":"Default","props":{"_Power":0.5}})", true}},
        };
        // Six assets rest on five files, since the sprite and the texture share Logo.png. The
        // sprite's rect fits its 8 by 4 picture: 2 + 4 = 6 across and 0 + 4 = 4 up.
        std::vector<BundleManifestEntry> assets = {
            {"Table", "text", "a/Table.txt", Json::object()},
            {"Logo", "sprite", "a/Logo.png", Json{{"rect", {2, 0, 4, 4}}, {"pivot", {0, 1}}}},
            {"Logo", "texture", "a/Logo.png", Json{{"readable", false}}},
            {"Tone", "audio", "a/Tone.wav", Json::object()},
            {"Font", "font", "a/Font.ttf", Json::object()},
            {"Mat", "data", "a/Mat.mat.json", Json{{"dataKind", "material"}}},
        };
        // Both lists are turned round, so the order of files and the order of manifest entries are
        // varied together while the content stays the same.
        if (reversed) {
            std::reverse(files.begin(), files.end());
            std::reverse(assets.begin(), assets.end());
        }
        // Files go in before assets because AddAsset refuses an entry whose file the writer does
        // not have.
        for (auto& [path, f] : files) writer.AddFile(path, f.first, f.second);
        std::string error, bytes;
        // EXPECT is used rather than ASSERT because a failing ASSERT returns without a value,
        // which does not compile in a function returning a string.
        for (auto& a : assets) EXPECT_TRUE(writer.AddAsset(a, error)) << error;
        EXPECT_TRUE(writer.Write(bytes, error)) << error;
        return bytes;
    }
};

// Loads one asset per kind and compares it with what MixedBundle put in. Pointers are asserted
// before they are followed, so a failed load ends the test instead of crashing it.
TEST_F(AssetBundleTest, EveryKindRoundTripsThroughTheArchive) {
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(MixedBundle(), &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->name(), "mixed");

    auto text = bundle->LoadAsset<engine::TextAsset>("Table");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "id,name\n1,key\n");

    auto sprite = bundle->LoadAsset<engine::Sprite>("Logo");
    ASSERT_TRUE(sprite);
    // Rect and pivot come from the extra fields of the manifest entry, not from the picture, which
    // knows only its 8 by 4 size.
    EXPECT_EQ(sprite->rect, engine::Rect(2, 0, 4, 4));
    EXPECT_EQ(sprite->pivot.x, 0.f);
    EXPECT_EQ(sprite->pivot.y, 1.f);
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture->width, 8);
    EXPECT_EQ(sprite->texture->GetPixel(3, 2).r, 1.f);

    // Same name, other type: the type decides which one answers.
    auto texture = bundle->LoadAsset<engine::Texture2D>("Logo");
    ASSERT_TRUE(texture);
    // The flag comes from the texture's own manifest entry; the sprite of the same name carries no
    // such field.
    EXPECT_FALSE(texture->readable);

    auto clip = bundle->LoadAsset<engine::AudioClip>("Tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 100u);
    EXPECT_EQ(clip->frequency, 8000);

    auto font = bundle->LoadAsset<engine::Font>("Font");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->bytes.size(), 13u);

    auto mat = bundle->LoadAsset<engine::DataAsset>("Mat");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->kind, "material");
    // 0.5 has an exact binary form, so comparing doubles for equality holds here.
    EXPECT_EQ(mat->data["props"]["_Power"].get<double>(), 0.5);
}

// A lookup has to match both name and type. A miss on either gives an empty pointer, as does an
// empty name, and none of these misses is announced as an expected error.
TEST_F(AssetBundleTest, LookupsByNameTypeAndCase) {
    auto bundle = AssetBundle::LoadFromMemory(MixedBundle());
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->LoadAsset<engine::TextAsset>("table")) << "a name in other letter case still matches";
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("Table")) << "wrong type";
    EXPECT_FALSE(bundle->LoadAsset<engine::TextAsset>("Missing"));
    EXPECT_FALSE(bundle->LoadAsset<engine::TextAsset>(""));
    EXPECT_TRUE(bundle->LoadAsset<engine::Asset>("Tone")) << "the base type matches any asset";
    // The count is of manifest entries, not of names or files: Logo counts twice, once as sprite
    // and once as texture.
    EXPECT_EQ(bundle->LoadAllAssets<engine::Asset>().size(), 6u);
    auto sprites = bundle->LoadAllAssets<engine::Sprite>();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0]->name, "Logo");

    // After unloading, the bundle object can still be called but answers as if it held nothing:
    // lookups give an empty pointer and the name list is empty.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->LoadAsset<engine::TextAsset>("Table"));
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
}

// Compares whole archives byte for byte, so neither the order of calls nor anything else that
// differs between two runs of the writer may reach the output.
TEST_F(AssetBundleTest, SameContentGivesSameBytesWhateverTheOrderOfAdding) {
    EXPECT_EQ(MixedBundle(false), MixedBundle(true));
}

// For the writer, an asset is identified by its kind together with its name regardless of letter
// case. "Name" and "NAME" therefore collide as text, while "NAME" as data is a separate asset even
// though it uses the same file.
TEST_F(AssetBundleTest, WriterRefusesCollidingAndDanglingEntries) {
    BundleWriter writer("w");
    writer.AddFile("x.txt", "x", true);
    std::string error;
    EXPECT_TRUE(writer.AddAsset({"Name", "text", "x.txt", Json::object()}, error));
    EXPECT_FALSE(writer.AddAsset({"NAME", "text", "x.txt", Json::object()}, error));
    EXPECT_NE(error.find("collides"), std::string::npos);
    EXPECT_TRUE(writer.AddAsset({"NAME", "data", "x.txt", Json::object()}, error)) << "another kind may share the name";
    // Here the name is free, so the refusal is down to the file, which was never added.
    EXPECT_FALSE(writer.AddAsset({"Other", "text", "missing.txt", Json::object()}, error));

    // A constructor has no way to report a refusal, so the capital letter in the bundle name
    // passes here and the failure comes out of Write.
    BundleWriter upper("Upper");
    std::string bytes;
    EXPECT_FALSE(upper.Write(bytes, error));
}

// One way to spoil an archive. The maker receives a good archive and may cut it, or ignore it and
// build its own; the expected text is matched as a substring, so the rest of the message is free
// to change.
struct DamageCase {
    const char* label;
    std::function<std::string(const std::string& good)> make;
    const char* expected;  // part of the error
};
void CaseDetail(const DamageCase& c, std::ostream& os) { os << "error \"" << c.expected << "\""; }

// Derives from the fixture to have MixedBundle and the world, and takes the parameter through
// WithParamInterface, because TestWithParam would bring in a second Test base.
class DamagedBundle : public AssetBundleTest, public ::testing::WithParamInterface<DamageCase> {};

// Wraps an asset list in an otherwise valid manifest, so that a case fails for its assets and not
// for the root. The list is pasted in as text and must itself be a JSON array.
std::string Manifest(const std::string& assets) { return R"({"format":1,"bundle":"d","assets":)" + assets + "}"; }

// The first four cases damage the archive as a whole, the others pack a readable archive with
// wrong contents. Cutting a single byte is enough to make it unreadable, because a zip is found
// through the record at its very end.
const DamageCase kDamage[] = {
    {"empty file", [](const std::string&) { return std::string(); }, "empty"},
    {"not a zip", [](const std::string&) { return std::string(500, 'x'); }, "not a bundle archive"},
    {"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "not a bundle archive"},
    {"last byte cut", [](const std::string& g) { return g.substr(0, g.size() - 1); }, "not a bundle archive"},
    {"no manifest", [](const std::string&) { return testing_support::RawZip({{"x.txt", "x"}}); }, "no file 'manifest.json'"},
    {"manifest not JSON", [](const std::string&) { return testing_support::RawZip({{"manifest.json", "{oops"}}); },
     "not a JSON object"},
    {"manifest of another format",
     [](const std::string&) { return testing_support::RawZip({{"manifest.json", R"({"format":2,"bundle":"d","assets":[]})"}}); },
     "format"},
    {"asset without a file",
     [](const std::string&) { return testing_support::RawZip({{"manifest.json", Manifest(R"([{"name":"a","kind":"text"}])")}}); },
     "lacks"},
    {"asset pointing outside the archive",
     [](const std::string&) {
         // The path is treated as the name of an archive entry, and since no entry bears it the
         // error is the same as for any absent file.
         return testing_support::RawZip({{"manifest.json", Manifest(R"([{"name":"a","kind":"text","file":"../a.txt"}])")}});
     },
     "no file '../a.txt'"},
    {"two assets colliding in name and kind",
     [](const std::string&) {
         // The file both entries point to is present, so the clash of "a" with "A" is what remains
         // to be refused.
         return testing_support::RawZip(
             {{"manifest.json", Manifest(R"([{"name":"a","kind":"text","file":"x"},{"name":"A","kind":"text","file":"x"}])")},
              {"x", "x"}});
     },
     "twice"},
    {"picture that is no PNG",
     [](const std::string&) {
         // The manifest and the file entry are in order. The load still fails, because a picture's
         // header is read at load even though its pixels are left for later.
         return testing_support::RawZip({{"manifest.json", Manifest(R"([{"name":"s","kind":"sprite","file":"s.png"}])")},
                                         {"s.png", "not a png"}});
     },
     "sprite 's'"},
    {"sprite rect outside its picture",
     [](const std::string&) {
         // The picture is 4 by 4 and the rect starts at 0 with width 9, so it ends at 9, past the
         // right edge. Its height of 1 fits, which leaves the width as the reason.
         return testing_support::RawZip(
             {{"manifest.json", Manifest(R"([{"name":"s","kind":"sprite","file":"s.png","rect":[0,0,9,1]}])")},
              {"s.png", testing_support::SolidPng(4, 4, engine::Color{0, 0, 0, 1})}});
     },
     "outside"},
};

// Exactly one of the two last fields is set in a case: the error when the text must be refused,
// the extras when it must parse. The test and the printer both branch on the error being null.
struct ManifestCase {
    // Becomes part of the test name unchanged, so it has to be made of letters and digits and be
    // unique in its suite.
    const char* label;
    // A view does not own its text, so a built string must outlive the tests. It also carries its
    // length, which keeps bytes behind a NUL part of the input, as one of the edge cases needs.
    std::string_view text;
    const char* error;   // part of the error; null when it parses
    const char* extras;  // the first asset's own fields, when it parses
};
// Falls back to the extras when there is no error text, since streaming a null char pointer is
// undefined.
void CaseDetail(const ManifestCase& c, std::ostream& os) { os << (c.error ? c.error : c.extras); }

// Needs no world or archive, as the parser is called directly on the text.
class ManifestTexts : public ::testing::TestWithParam<ManifestCase> {};

// The value's types, depth first: equality alone holds 1 and 1u (or 1.0) alike.
std::string TypesOf(const Json& value) {
    // One letter stands for the value's type, followed by the letters of its children. With
    // nlohmann's numbering {"k":[2]} gives "bcg" for object, array, unsigned; with 2.0 in place of
    // 2 it ends in "h". Nesting is not marked, so [[1],1] and [[1,1]] both give "ccgg", which is
    // why the test compares the values as well.
    std::string out(1, static_cast<char>('a' + static_cast<int>(value.type())));
    if (value.is_structured())
        for (const auto& item : value) out += TypesOf(item);
    return out;
}

// Runs each text through the parser and checks either the error or the first asset. Cases meant to
// parse must therefore name the bundle "d" and begin their list with sprite "a" in "a.png".
TEST_P(ManifestTexts, ReadAsTheirDocumentSays) {
    const auto& c = GetParam();
    engine::BundleManifest manifest;
    std::string error;
    bool ok = engine::BundleManifest::Parse(c.text, manifest, error);
    // A refused text says nothing about the manifest's content, so only the error is looked at.
    // Integers beyond 64 bits belong here: 18446744073709551615 is kept, while one more is refused
    // rather than rounded to a double.
    if (c.error) {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(ok) << error;
    // Guards the reads of the first element below, which would be undefined on an empty list.
    ASSERT_FALSE(manifest.assets.empty());
    EXPECT_EQ(manifest.bundle, "d");
    EXPECT_EQ(manifest.assets[0].name, "a");
    EXPECT_EQ(manifest.assets[0].kind, "sprite");
    EXPECT_EQ(manifest.assets[0].file, "a.png");
    // The asset's json holds what is left once name, kind and file are taken out, and is an empty
    // object when nothing is. Objects of ordered_json compare member by member in sequence, so
    // this also checks that the fields keep their order.
    EXPECT_EQ(manifest.assets[0].json, Json::parse(c.extras));
    EXPECT_EQ(TypesOf(manifest.assets[0].json), TypesOf(Json::parse(c.extras))) << "numbers typed as nlohmann reads them";
}

// Covers the structure of the document: which members count, which repeat wins and which shapes
// are refused. Asset numbers in errors start at 0, so a scalar in second place is "asset 1". Where
// several names repeat, list order decides which is named: in b, a, a as data, B, A the first
// entry to repeat an earlier one is B, although a/A would come first alphabetically.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestTexts,
    ::testing::Values(
        ManifestCase{"nestedFieldsKeptInOrder",
                     R"({"format":1,"bundle":"d","assets":[{"rect":[0,0,2,2],"name":"a","kind":"sprite","file":"a.png",
                         "meta":{"z":[1,{"b":[true,null]}],"a":2.5},"pivot":[0,1]}]})",
                     nullptr, R"({"rect":[0,0,2,2],"meta":{"z":[1,{"b":[true,null]}],"a":2.5},"pivot":[0,1]})"},
        ManifestCase{"otherRootMembersIgnored",
                     R"({"x":{"bundle":"zz","assets":5},"format":1,"y":[[{"format":2}]],"bundle":"d",
                         "assets":[{"name":"a","kind":"sprite","file":"a.png"},{"name":"b","kind":"text","file":"b"}]})",
                     nullptr, "{}"},
        ManifestCase{"lastOfARepeatedKeyCounts",
                     R"({"format":2,"format":1,"bundle":7,"bundle":"d","assets":[{"name":"q","name":"a","kind":"sprite",
                         "file":"a.png","k":1,"k":[2]}]})",
                     nullptr, R"({"k":[2]})"},
        ManifestCase{"assetListRepeatedLastCounts",
                     R"({"format":1,"bundle":"d","assets":[7],"assets":[{"name":"a","kind":"sprite","file":"a.png"}]})",
                     nullptr, "{}"},
        ManifestCase{"bundleOnlyNestedElsewhere", R"({"format":1,"x":{"bundle":"d"},"assets":[]})", "no valid bundle name", nullptr},
        ManifestCase{"rootIsAnArray", R"([{"format":1,"bundle":"d","assets":[]}])", "not a JSON object", nullptr},
        ManifestCase{"trailingText", R"({"format":1,"bundle":"d","assets":[]} x)", "not a JSON object", nullptr},
        ManifestCase{"formatAnObject", R"({"format":{"v":1},"bundle":"d","assets":[]})", "format", nullptr},
        ManifestCase{"formatAFloat", R"({"format":1.0,"bundle":"d","assets":[]})", "format", nullptr},
        ManifestCase{"assetsLastAScalar", R"({"format":1,"bundle":"d","assets":[],"assets":3})", "no asset list", nullptr},
        ManifestCase{"assetsAnObject", R"({"format":1,"bundle":"d","assets":{"name":"a"}})", "no asset list", nullptr},
        ManifestCase{"assetAScalar", R"({"format":1,"bundle":"d","assets":[{"name":"a","kind":"sprite","file":"a.png"},4]})",
                     "asset 1 lacks", nullptr},
        ManifestCase{"assetAnArray", R"({"format":1,"bundle":"d","assets":[["name","a"]]})", "asset 0 lacks", nullptr},
        ManifestCase{"fieldAnObject", R"({"format":1,"bundle":"d","assets":[{"name":"a","kind":"sprite","file":{"p":"a.png"}}]})",
                     "asset 0 lacks", nullptr},
        ManifestCase{"fieldEmpty", R"({"format":1,"bundle":"d","assets":[{"name":"","kind":"sprite","file":"a.png"}]})",
                     "asset 0 lacks", nullptr},
        ManifestCase{"fieldLastNotAString",
                     R"({"format":1,"bundle":"d","assets":[{"name":"a","kind":"sprite","file":"a.png","kind":5}]})",
                     "asset 0 lacks", nullptr},
        ManifestCase{"repeatsApartTheFirstInListOrderNamed",
                     R"({"format":1,"bundle":"d","assets":[{"name":"b","kind":"text","file":"x"},{"name":"a","kind":"text","file":"x"},
                         {"name":"a","kind":"data","file":"x"},{"name":"B","kind":"text","file":"y"},{"name":"A","kind":"text","file":"y"}]})",
                     "lists text 'B' twice", nullptr},
        ManifestCase{"sameNameAndKindIgnoringCase",
                     R"({"format":1,"bundle":"d","assets":[{"name":"a","kind":"text","file":"x"},{"name":"A","kind":"text","file":"y"}]})",
                     "twice", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// Kept for the whole run: the cases below view them.
std::string_view Kept(std::string text) {
    // A deque leaves existing elements where they are when it grows at the end, so earlier views
    // stay valid. A vector could move its strings, and short ones keep their characters inside the
    // object, leaving the views dangling.
    static std::deque<std::string> kept;
    // The view spans a whole std::string, so its data ends in a NUL and can also serve as the
    // plain C string that the extras field takes.
    return kept.emplace_back(std::move(text));
}
// Nested(2) gives "[[1]]". Placed in an asset it lies three levels deeper, below the root object,
// the list and the asset; a depth of 500 has to parse and 5000 has to be refused as an error
// instead of exhausting the stack.
std::string Nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }
// The fields follow a comma, so at least one complete member must be passed; an empty string would
// leave a trailing comma and break the JSON.
std::string WithExtras(const std::string& fields) {
    return R"({"format":1,"bundle":"d","assets":[{"name":"a","kind":"sprite","file":"a.png",)" + fields + "}]}";
}
// An extra field of more members than a short object holds, one of them given twice.
std::string LongObject() {
    std::string text = "{";
    // Each of k0 to k39 ends in a comma, which is right only because more members follow.
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Both k3 and k39 come a second time, one from early in the object and one from its end, each
    // with a value of another type than its first.
    return text + R"("k3":"again","k39":[39]})";
}

// Edges of the text itself: encodings, nesting, repeats, numbers, cut-off and trailing bytes.
INSTANTIATE_TEST_SUITE_P(
    Edges, ManifestTexts,
    ::testing::Values(
        ManifestCase{"byteOrderMarkSkipped", Kept("\xEF\xBB\xBF" + WithExtras(R"("k":1)")), nullptr, R"({"k":1})"},
        ManifestCase{"partOfAByteOrderMark", Kept("\xEF\xBB" + WithExtras(R"("k":1)")), "not a JSON object", nullptr},
        ManifestCase{"escapesDecoded",
                     R"({"format":1,"bundle":"\u0064","assets":[{"name":"\u0061","kind":"sprite","file":"a.png","t":"\u00e9\n\u0000"}]})",
                     nullptr, R"({"t":"\u00e9\n\u0000"})"},
        ManifestCase{"notUtf8InAName", Kept(R"({"format":1,"bundle":"d","assets":[{"name":"a)" "\xff" R"(","kind":"sprite","file":"a.png"}]})"),
                     "not a JSON object", nullptr},
        ManifestCase{"notUtf8InAnExtra", Kept(WithExtras("\"t\":\"\xc3\x28\"")), "not a JSON object", nullptr},
        ManifestCase{"encodedSurrogate", Kept(WithExtras("\"t\":\"\xed\xa0\x80\"")), "not a JSON object", nullptr},
        ManifestCase{"loneSurrogateEscape", Kept(WithExtras(R"("t":"\ud800")")), "not a JSON object", nullptr},
        ManifestCase{"deepNestingKept", Kept(WithExtras("\"n\":" + Nested(500))), nullptr, Kept("{\"n\":" + Nested(500) + "}").data()},
        ManifestCase{"tooDeepNestingRefused", Kept(WithExtras("\"n\":" + Nested(5000))), "not a JSON object", nullptr},
        ManifestCase{"repeatedKeyInANestedExtra", Kept(WithExtras(R"("m":{"a":1,"b":{"c":1,"c":2},"a":[3]})")), nullptr,
                     R"({"m":{"a":[3],"b":{"c":2}}})"},
        ManifestCase{"repeatedKeyInALongExtra", Kept(WithExtras("\"m\":" + LongObject())), nullptr,
                     Kept([] {
                         // Spells out the expected outcome of the repeats: a key stays at its
                         // first position and takes its last value. So "again" stands fourth, in
                         // the place of 3, [39] stands last, and there are 40 members, not 42.
                         std::string text = "{\"m\":{";
                         for (int i = 0; i < 40; ++i)
                             text += "\"k" + std::to_string(i) + "\":" + (i == 3 ? "\"again\"" : i == 39 ? "[39]" : std::to_string(i)) + (i < 39 ? "," : "");
                         return text + "}}";
                     }()).data()},
        ManifestCase{"numbersAtTheirLimits", Kept(WithExtras(R"("n":[18446744073709551615,-9223372036854775808,1.7976931348623157e308,1e-400,0,2.5])")),
                     nullptr, R"({"n":[18446744073709551615,-9223372036854775808,1.7976931348623157e308,1e-400,0,2.5]})"},
        ManifestCase{"integerAboveTheLargest", Kept(WithExtras(R"("n":18446744073709551616)")), "not a JSON object", nullptr},
        ManifestCase{"integerBelowTheSmallest", Kept(WithExtras(R"("n":-9223372036854775809)")), "not a JSON object", nullptr},
        ManifestCase{"numberBeyondADouble", Kept(WithExtras(R"("n":1e400)")), "not a JSON object", nullptr},
        ManifestCase{"formatTooLargeAnInteger", R"({"format":18446744073709551617,"bundle":"d","assets":[]})", "not a JSON object", nullptr},
        ManifestCase{"empty", "", "not a JSON object", nullptr},
        ManifestCase{"onlySpace", " \n\t", "not a JSON object", nullptr},
        ManifestCase{"cutInTheList", R"({"format":1,"bundle":"d","assets":[{"name":"a","kind":"sprite","file":"a.png"})", "not a JSON object", nullptr},
        ManifestCase{"cutInAString", R"({"format":1,"bundle":"d","assets":[{"name":"a","kind":"spr)", "not a JSON object", nullptr},
        ManifestCase{"bytesAfterANul", Kept(WithExtras(R"("k":1)") + std::string("\0{", 2)), "not a JSON object", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The good archive is built anew for each case and handed to the maker. The load must return
// nothing and still fill in the error.
TEST_P(DamagedBundle, FailsWithAClearError) {
    std::string bytes = GetParam().make(MixedBundle());
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, &error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedBundle, ::testing::ValuesIn(kDamage), [](const auto& info) {
    // Turns a label such as "not a zip" into "not_a_zip", because test names may not hold spaces
    // or punctuation. Labels must still differ after this, or two tests would share a name. The
    // cast matters because isalnum is undefined for negative char values.
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// A kind nobody can decode does not stop a bundle from loading; the decoder is looked up when the
// asset is requested. That lets a decoder be registered after the load and still serve it.
TEST_F(AssetBundleTest, KindsWithoutADecoderAtLoadTimeDecodeOnFirstUse) {
    std::string bytes = testing_support::RawZip(
        {{"manifest.json", Manifest(R"([{"name":"t","kind":"late_kind","file":"t"},{"name":"u","kind":"unknown_kind","file":"t"}])")},
         {"t", "payload"}});
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(bundle);
    engine::AssetDecoders::Register("late_kind", [](const std::string&, std::string_view b, const Json&, std::string&) {
        auto text = std::make_shared<engine::TextAsset>();
        // The decoder gets a view of the file's bytes, so it copies them into the asset it
        // returns.
        text->text = "decoded " + std::string(b);
        return engine::AssetPtr(text);
    });
    auto t = bundle->LoadAsset<engine::TextAsset>("t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "decoded payload");

    ExpectError("no decoder for asset kind 'unknown_kind'");
    // Asking for the base type rules out a type mismatch, so the empty result can come only from
    // the absent decoder.
    EXPECT_FALSE(bundle->LoadAsset<engine::Asset>("u"));
}

TEST_F(AssetBundleTest, AsyncLoadsFinishOnLaterFramesAndReportFailures) {
    std::string path = dataDir() + "/mixed";
    ASSERT_TRUE(engine::WriteFileNow(path, MixedBundle()));
    auto good = AssetBundle::LoadFromFileAsync(path);
    auto missing = AssetBundle::LoadFromFileAsync(dataDir() + "/nothing");
    // Announced before the frames are stepped, since the failure of the second load is reported
    // while they run.
    ExpectError("AssetBundle: cannot load");
    // PauseBriefly runs only while a load is unfinished, because of the short circuit. Its result
    // is then the answer of the whole condition, so it has to be false for the stepping to go on.
    ASSERT_TRUE(StepUntil([&] { return (good->isDone() && missing->isDone()) || testing_support::PauseBriefly(); }, 5000));
    ASSERT_TRUE(good->assetBundle());
    EXPECT_TRUE(good->assetBundle()->LoadAsset<engine::Sprite>("Logo"));
    EXPECT_FALSE(missing->assetBundle());
    EXPECT_EQ(missing->error(), "no such file");

    auto request = good->assetBundle()->LoadAssetAsync<engine::AudioClip>("Tone");
    // Even though the bundle is already in memory, the request must not be done at once; exactly
    // one step completes it.
    EXPECT_FALSE(request->isDone());
    Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(engine::AssetAs<engine::AudioClip>(request->asset()));
}

TEST_F(AssetBundleTest, WaitingForRunningLoadsEndsWhenTheLastOneFinishes) {
    using namespace std::chrono_literals;
    using engine::AssetBundleCreateRequest;
    // The count is shared by all requests in the process, so a load left running by an earlier
    // test would upset the numbers below. The test stops here if that is the case.
    ASSERT_EQ(AssetBundleCreateRequest::runningLoads(), 0u);
    EXPECT_TRUE(AssetBundleCreateRequest::WaitForRunningLoads(0us)) << "nothing runs";
    auto first = std::make_shared<AssetBundleCreateRequest>();
    auto second = std::make_shared<AssetBundleCreateRequest>();
    // Creating the request objects is what counts them; no file has been named or opened.
    EXPECT_EQ(AssetBundleCreateRequest::runningLoads(), 2u);
    EXPECT_FALSE(AssetBundleCreateRequest::WaitForRunningLoads(1ms)) << "the wait is bounded";

    // The first finish leaves one load running, so the waiting thread must not return until the
    // second, about 10 ms later. Both pointers are captured by reference, which requires the join
    // to come before they go out of scope.
    std::thread worker([&] {
        first->Finish(nullptr, "one");
        std::this_thread::sleep_for(10ms);
        second->Finish(nullptr, "two");
    });
    auto start = std::chrono::steady_clock::now();
    // The checks between starting the thread and joining it are EXPECTs on purpose: an ASSERT
    // would return early and destroy a joinable thread, which ends the process.
    EXPECT_TRUE(AssetBundleCreateRequest::WaitForRunningLoads(std::chrono::minutes(2)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1)) << "woken by the last finish, not the bound";
    worker.join();
    EXPECT_TRUE(first->isDone() && second->isDone());
    // The request is already finished, so this call must not lower the count again.
    second->Finish(nullptr, "again");
    EXPECT_EQ(AssetBundleCreateRequest::runningLoads(), 0u) << "a second finish counts nothing";

    auto dropped = std::make_shared<AssetBundleCreateRequest>();
    EXPECT_EQ(AssetBundleCreateRequest::runningLoads(), 1u);
    // Dropping the last reference destroys the request. Without this release, a load abandoned
    // midway would keep WaitForRunningLoads waiting to its bound.
    dropped.reset();
    EXPECT_EQ(AssetBundleCreateRequest::runningLoads(), 0u) << "a load dropped unfinished stops counting";
}

// A PNG whose header is sound and whose pixel data is not: only a decode can tell.
std::string PngWithDamagedData(int width, int height) {
    // The size is stored in a chunk that comes before IDAT, so it stays readable.
    std::string png = testing_support::SolidPng(width, height, engine::Color{1, 0, 0, 1});
    size_t at = png.find("IDAT");
    // Starts right after the four letters of the chunk type and flips bits in up to eight bytes of
    // its data; the chunk's length and type stay as they were. A XOR with a nonzero value changes
    // each byte it touches.
    for (size_t i = at + 4; i < at + 12 && i < png.size(); ++i) png[i] = static_cast<char>(png[i] ^ 0x5a);
    return png;
}

// The rect ends at 1 + 2 = 3 both ways, so the picture must be at least 3 by 3 to get past the
// bounds check at load. The archive is packed around the PNG as given, so its CRC matches even
// when the pixel data is damaged.
std::string OnePictureBundle(const std::string& png) {
    return testing_support::RawZip(
        {{"manifest.json", Manifest(R"([{"name":"s","kind":"sprite","file":"s.png","rect":[1,1,2,2]}])")}, {"s.png", png}});
}

// The checks are in a fixed order: what can be known without pixels comes first, since a single
// GetPixel would decode the picture and make the checks for zero decodes fail.
TEST_F(AssetBundleTest, PicturesDecodeAtTheirFirstPixelReadAndOnlyOnce) {
    auto bundle = AssetBundle::LoadFromMemory(MixedBundle());
    ASSERT_TRUE(bundle);
    auto sprite = bundle->LoadAsset<engine::Sprite>("Logo");
    ASSERT_TRUE(sprite && sprite->texture);
    const engine::Texture2D& texture = *sprite->texture;
    EXPECT_FALSE(texture.pixels.decoded()) << "neither the load nor the request decodes the picture";
    EXPECT_EQ(texture.width, 8) << "the size comes from the header";
    EXPECT_EQ(texture.height, 4);
    EXPECT_EQ(sprite->rect, engine::Rect(2, 0, 4, 4));
    EXPECT_EQ(texture.pixels.decodes(), 0);

    EXPECT_EQ(texture.GetPixel(3, 2).r, 1.f);
    EXPECT_TRUE(texture.pixels.decoded());
    // Four bytes per pixel: 8 * 4 * 4 = 128.
    EXPECT_EQ(texture.pixels.size(), 8u * 4u * 4u);
    EXPECT_EQ(texture.GetPixel(7, 3).r, 1.f);
    EXPECT_EQ(texture.pixels.decodes(), 1) << "kept decoded";
    // Compares the pointers, so a second request must return the very same object and not an equal
    // one.
    EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("Logo"), sprite) << "the request's result is kept too";
}

TEST_F(AssetBundleTest, PicturesStoredOrDeflatedAreCheckedAtLoad) {
    // Four rounds in all: stored and deflated, each with a real picture and with text. The
    // deflated rounds show that a header can be checked when it is not present as plain bytes in
    // the archive.
    for (bool deflated : {false, true}) {
        SCOPED_TRACE(deflated);
        // Long enough that the writer deflates it when asked; only the header is read at load.
        const std::string padding(8192, '\0');
        for (const std::string& png :
             {testing_support::SolidPng(6, 3, engine::Color{0, 1, 0, 1}) + padding, "not a png" + padding}) {
            BundleWriter writer("pics");
            writer.AddFile("p.png", png, deflated);
            std::string error, bytes;
            // Both kinds of content pass the writer, which does not look into the picture; the
            // loader is the one to refuse.
            ASSERT_TRUE(writer.AddAsset({"P", "sprite", "p.png", Json::object()}, error)) << error;
            ASSERT_TRUE(writer.Write(bytes, error)) << error;
            auto bundle = AssetBundle::LoadFromMemory(bytes, &error);
            // True unless the content begins with the fake text. Searching backwards from position
            // 0 can match only at the start, so the padding is not scanned.
            bool picture = png.rfind("not a png", 0) != 0;
            ASSERT_EQ(bundle != nullptr, picture) << error;
            if (picture) {
                auto sprite = bundle->LoadAsset<engine::Sprite>("P");
                ASSERT_TRUE(sprite);
                EXPECT_EQ(sprite->texture->width, 6);
            } else {
                EXPECT_NE(error.find("sprite 'P'"), std::string::npos) << error;
            }
        }
    }
}

// The archive itself stays readable, so the load succeeds and the damage surfaces when the entry's
// bytes are first needed.
TEST_F(AssetBundleTest, AnEntryFailingItsCrcFailsAtItsFirstUseAndOnlyThere) {
    std::string bytes = MixedBundle();
    size_t at = bytes.find("IDAT");  // inside the stored picture, so only the CRC can tell
    ASSERT_NE(at, std::string::npos);
    // The chunk's data begins four bytes after the match, so this alters its third byte. Archive
    // directory and picture header are untouched, and the CRC recorded for the entry no longer
    // matches.
    bytes[at + 6] ^= 0x55;
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(bytes, &error);
    ASSERT_TRUE(bundle) << error;
    ExpectError("'Logo': archive file 'a/Logo.png' is damaged: CRC error");
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("Logo"));
    EXPECT_TRUE(bundle->LoadAsset<engine::TextAsset>("Table")) << "the other entries stay usable";
    engine::BundleContents contents;
    // Reads the same bytes in one go instead of entry by entry, so the damage cannot wait for a
    // first use.
    EXPECT_FALSE(engine::BundleReader::Read(bytes, contents, error)) << "a whole read checks every entry";
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

// Differs from the CRC test in where the damage sits: the picture was spoilt before packing, so
// its archive entry is intact and the sprite loads. The fault appears only when the PNG itself is
// decoded.
TEST_F(AssetBundleTest, ADamagedPictureLoadsAndFailsCleanlyAtFirstUse) {
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(OnePictureBundle(PngWithDamagedData(4, 4)), &error);
    ASSERT_TRUE(bundle) << error;
    auto sprite = bundle->LoadAsset<engine::Sprite>("s");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width, 4) << "a size query reads only the header";

    ExpectError("picture 's' cannot be decoded");
    EXPECT_EQ(sprite->texture->GetPixel(1, 1).a, 0.f) << "no pixels: reads are clear";
    EXPECT_TRUE(sprite->texture->pixels.empty());
    // Asking again gives the stored failure with its reason. The decode count includes failed
    // attempts and stays at 1, and the log still holds a single error.
    EXPECT_FALSE(sprite->texture->pixels.Decode(&error));
    EXPECT_NE(error.find("PNG"), std::string::npos) << error;
    EXPECT_EQ(sprite->texture->pixels.decodes(), 1) << "the failure is kept, not retried";
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1u);

    // Written pixels replace the failed picture.
    sprite->texture->pixels.assign(4 * 4 * 4, 255);
    // The assigned bytes are now the content, so there is nothing left to decode and the earlier
    // failure is gone. A byte of 255 reads back as 1.0.
    EXPECT_TRUE(sprite->texture->pixels.Decode());
    EXPECT_EQ(sprite->texture->GetPixel(1, 1).a, 1.f);
}

TEST_F(AssetBundleTest, APendingPictureThatIsOverwrittenIsNeverDecoded) {
    // The pixel data is damaged on purpose, so a decode that did happen would fail as well as
    // raise the count.
    auto texture = engine::Texture2D::FromPicture(std::make_shared<const std::string>(PngWithDamagedData(2, 2)), "p", 2, 2);
    texture->pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(texture->pixels.decodes(), 0);
    // Index 4 is the first byte of the second pixel, and holds the assigned 5.
    EXPECT_EQ(texture->pixels[4], 5);
    auto copy = engine::Texture2D::FromPicture(std::make_shared<const std::string>(testing_support::SolidPng(2, 2, {0, 0, 1, 1})), "q", 2, 2);
    engine::Texture2D plain;
    plain.pixels = copy->pixels;  // copying reads the source, so it decodes
    EXPECT_EQ(copy->pixels.decodes(), 1);
    EXPECT_EQ(plain.pixels.size(), 16u);
    // Index 2 is the blue byte of the first pixel; the source is solid blue, so 1.0 has become
    // 255.
    EXPECT_EQ(plain.pixels[2], 255);
}

// Lets the background runner and this thread compete for the same pictures. Whichever comes first
// decodes, and the other must wait for that result or find it ready, so the count ends at 1 for
// each texture.
TEST_F(AssetBundleTest, AForeseenDecodeAndAConcurrentFirstReadDecodeOnce) {
    // Holds only if nothing earlier in the process has left the switch on, as the setting is
    // static.
    EXPECT_FALSE(engine::Texture2D::decodeAhead()) << "off unless a front end that draws turns it on";
    engine::Texture2D::SetDecodeAhead(true);
    const std::string png = testing_support::SolidPng(64, 64, engine::Color{0, 1, 0, 1});
    // Sixty-four separate textures, each with its own copy of the PNG, give the runner enough work
    // for this thread to catch up with it at different stages.
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    for (int i = 0; i < 64; ++i)
        textures.push_back(engine::Texture2D::FromPicture(std::make_shared<const std::string>(png), "t", 64, 64));
    // The whole batch is handed over before the first read, so that decodes are pending when the
    // reading begins.
    for (auto& texture : textures) engine::Texture2D::DecodeAhead(texture);
    // Some of these reads find the runner's decode done, some running (and wait), some not begun
    // (and decode themselves; the runner's turn then finds nothing to do).
    for (auto& texture : textures) {
        // The right value must come back whatever stage the decode is in, so a reader may never
        // see a half-filled buffer.
        EXPECT_EQ(texture->GetPixel(10, 10).g, 1.f);
        EXPECT_EQ(texture->pixels.size(), 64u * 64u * 4u);
    }
    // Every texture is decoded now, so a runner's turn still to come finds nothing to do.
    for (auto& texture : textures) EXPECT_EQ(texture->pixels.decodes(), 1);
}

}  // namespace
