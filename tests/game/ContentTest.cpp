// Checks the authored content as a player would meet it: every template and table loads, every
// text a layout or the code names exists in all seven languages, every named picture and sound
// exists, and buttons are big enough to hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include <SDL_ttf.h>

#include "engine/core/FileIO.h"
#include "engine/ui/FontCache.h"
#include "game/puzzles/mission3/Pop4GameBox.h"
#include "engine/template/Template.h"
#include "engine/template/TemplateIncludes.h"
#include "game/flow/SoundName.h"
#include "game/flow/TextID.h"
#include "tests/game/ContentRules.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Points into the source tree, so the tests below read the files as authored; each bundle, such as
// prefabs or textures, is a folder directly under it.
std::string Bundles() { return testing_support::SourceDir() + "/content/bundles"; }

// Asset names of a bundle folder: file names without their kind's ending.
std::set<std::string> AssetNames(const std::string& bundle) {
    // Folders are dropped from the names, so a file deep inside the bundle counts the same as one
    // at its top, and two files of one name in different folders become one entry.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(Bundles() + "/" + bundle)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().filename().string();
        if (name.ends_with(engine::TemplateIncludes::kPartSuffix)) continue;  // parts of templates, no assets
        // The first ending that fits wins, so the longer ones must stand before plain .json:
        // Door.tmpl.json gives Door, where .json first would give Door.tmpl. A file with none of
        // these endings adds no name.
        for (const char* ext : {".tmpl.json", ".anim.json", ".mat.json", ".cfg.json", ".png", ".wav", ".json", ".txt"})
            if (name.ends_with(ext)) {
                names.insert(name.substr(0, name.size() - std::string(ext).size()));
                break;
            }
    }
    // Pictures and sounds generated at build time from the request lists.
    const std::string contentDir = testing_support::SourceDir() + "/content";
    // Both kinds are asked for whatever the bundle is. Merging into a set means a name that is
    // both generated and present as a file appears once.
    for (const char* kind : {"art", "sounds"}) names.merge(content_rules::GeneratedNames(contentDir, kind, bundle));
    return names;
}

std::vector<fs::path> Templates() {
    // Searches all bundles, not just prefabs. Directory iteration has no fixed order, so problems
    // found per template may be listed in a different order on another machine.
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(Bundles()))
        if (e.is_regular_file() && e.path().filename().string().ends_with(".tmpl.json")) out.push_back(e.path());
    return out;
}

Json ReadJson(const std::string& path) {
    // Never throws on bad syntax: a file that can't be read gives a null value and malformed JSON
    // gives a discarded one. Neither is an object or an array, which is what callers test for.
    auto text = engine::ReadFile(path);
    return text ? Json::parse(*text, nullptr, false) : Json();
}

// Text id -> its row, over both text tables.
std::map<std::string, std::vector<std::string>> TextRows(std::vector<std::string>* problems) {
    // Each value keeps the whole row, id included, so index 0 is the id and indexes 1 to 7 are the
    // languages. Faults are added to problems and reading goes on, so one bad row does not hide
    // the next.
    std::map<std::string, std::vector<std::string>> rows;
    for (const char* table : {"LanguageText", "ChatTexts"}) {
        Json doc = ReadJson(Bundles() + "/gamedatas/" + table + ".json");
        // The object test has to come first: indexing a discarded value by key throws, while an
        // object without Infos just yields null and fails the array test.
        if (!doc.is_object() || !doc["Infos"].is_array()) {
            problems->push_back(std::string(table) + " is not a row table");
            continue;
        }
        // Both tables start with the id and seven languages; ChatTexts rows carry one column more,
        // which the check for empty texts below leaves out.
        const size_t columns = std::string(table) == "ChatTexts" ? 9 : 8;
        for (const auto& row : doc["Infos"]) {
            auto texts = row.value("Texts", std::vector<std::string>{});
            // Rows of the wrong width are left out of the result, so callers may index columns 0
            // to 7 of any row they find without checking its size.
            if (texts.size() != columns) {
                problems->push_back(std::string(table) + ": a row has " + std::to_string(texts.size()) + " columns");
                continue;
            }
            for (size_t i = 1; i < 8; ++i)
                if (texts[i].empty()) problems->push_back(std::string(table) + " " + texts[0] + ": column " + std::to_string(i) + " empty");
            // The map spans both tables, so an id used once in LanguageText and once in ChatTexts
            // is reported as well. The first row stays in the map.
            if (!rows.emplace(texts[0], texts).second) problems->push_back("text id " + texts[0] + " appears twice");
        }
    }
    return rows;
}

void WalkNodes(const Json& node, const std::string& path, const std::function<void(const Json&, const std::string&)>& visit) {
    // Visits a node before its children and builds the path on the way down, such as
    // Room/DoorLock. A node without children gets an empty array, which ends the recursion; a
    // child without a name shows as a question mark.
    visit(node, path);
    for (const auto& child : node.value("children", Json::array()))
        WalkNodes(child, path + "/" + child.value("name", "?"), visit);
}

TEST(Content, EveryTemplateLoadsAndNamesOnlyWhatExists) {
    // Faults are gathered here and reported together at the end, so a single run lists them for
    // all templates instead of stopping at the first.
    std::vector<std::string> problems;
    auto texts = TextRows(&problems);
    std::map<std::string, std::set<std::string>> assets;
    // The keys double as the list of prefixes that mark a string as an asset reference further
    // down; a bundle missing here would have its references passed over.
    for (const char* b : {"gamedatas", "others", "prefabs", "sounds", "textures"}) assets[b] = AssetNames(b);
    auto templates = Templates();
    // Without this an empty folder would pass, since the loop would have nothing to check.
    ASSERT_FALSE(templates.empty());
    for (const auto& file : templates) {
        std::string error;
        if (!engine::Template::LoadFile(file.string(), Bundles() + "/prefabs", error)) problems.push_back(error);
        nlohmann::ordered_json resolved;
        // Loading tells whether the template is valid; resolving it again gives the plain JSON,
        // with nodes from included parts in place, so that their fields are checked too.
        engine::TemplateIncludes::ResolveFile(Bundles() + "/prefabs", fs::relative(file, Bundles() + "/prefabs").generic_string(),
                                              resolved, error);
        // Converted because WalkNodes takes the unordered JSON type. The order of keys is lost,
        // which does not matter to these checks.
        Json doc = resolved;
        WalkNodes(doc["root"], doc["root"].value("name", "?"), [&](const Json& node, const std::string& where) {
            for (const auto& comp : node.value("components", Json::array())) {
                const Json fields = comp.value("fields", Json::object());
                if (comp.value("type", "") == "LanguageText") {
                    std::string key = fields.value("m_LanguageKey", "");
                    if (!texts.count(key)) problems.push_back(where + ": text id '" + key + "' has no row");
                }
                // A std::function rather than a plain lambda because it calls itself to enter
                // arrays of any depth.
                std::function<void(const Json&)> assetsIn = [&](const Json& v) {
                    if (v.is_array())
                        for (const auto& e : v) assetsIn(e);
                    if (!v.is_string()) return;
                    std::string s = v.get<std::string>();
                    auto colon = s.find(':');
                    // Only the part before the first colon decides whether this is a reference.
                    // For example, textures:Lamp is looked up as Lamp in textures, while a text
                    // like Note: read is skipped because Note is no bundle.
                    if (colon == std::string::npos || !assets.count(s.substr(0, colon))) return;
                    if (!assets[s.substr(0, colon)].count(s.substr(colon + 1))) problems.push_back(where + ": no asset " + s);
                };
                for (const auto& [name, value] : fields.items()) assetsIn(value);
                // Touch targets: a button in a box of its own is at least 64 x 64.
                if (comp.value("type", "") == "Button" && node.contains("rect")) {
                    const Json& r = node["rect"];
                    // When the two anchors differ, the box takes its extent from its parent, so
                    // the authored size is not the size on screen and can't be judged here.
                    bool stretched = r.contains("anchorMin") && r.contains("anchorMax") && r["anchorMin"] != r["anchorMax"];
                    // A rect without a size counts as 100 x 100 and passes. A size of 64 x 60 is
                    // reported, as both sides must reach 64.
                    auto size = r.value("size", std::vector<float>{100, 100});
                    if (!stretched && (size.size() != 2 || size[0] < 64 || size[1] < 64))
                        problems.push_back(where + ": button smaller than 64 x 64");
                }
            }
        });
    }
    // ADD_FAILURE does not end the test, so each problem shows up as a failure of its own.
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(Content, TheCodesTextsExistWithTheirPlaceholders) {
    std::vector<std::string> problems;
    auto texts = TextRows(&problems);
    for (const auto& p : problems) ADD_FAILURE() << p;
    std::vector<std::string> ids;
    // The numeric value of each enumerator is the text id itself, so changing a value changes the
    // row that is looked up. The list is written by hand: a new TextID is checked only once it is
    // added here.
    for (TextID id : {TextID::Language, TextID::SettingTitle, TextID::TrapedTitle, TextID::UseGoldContent,
                      TextID::AdRewardGold, TextID::AdEnough, TextID::AdNotReady, TextID::SkipContent, TextID::RewardGold,
                      TextID::GoldNotEnough, TextID::ConnectionFailedTitle, TextID::ConnectionFailedContent,
                      TextID::CongratulationTitle, TextID::CongratulationContent, TextID::ApriseContent,
                      TextID::LanguageTitle, TextID::SoundTitle, TextID::StoreTitle, TextID::DeleteSaveContent,
                      TextID::TipTitle, TextID::BtnYes, TextID::BtnCancel, TextID::BtnFreeGold, TextID::BtnGetGold,
                      TextID::BtnWatchAd, TextID::BtnSkip, TextID::BtnAppraise, TextID::BtnRestry, TextID::BtnBackToStart})
        ids.push_back(std::to_string(static_cast<int>(id)));
    for (const char* plain : {"150", "151", "152", "153", "154", "1082", "1083", "1084", "2049"}) ids.push_back(plain);
    for (const auto& id : ids) EXPECT_TRUE(texts.count(id)) << "text id " << id;
    // The marks must stay untranslated: a row whose English has [num] but whose German lacks it
    // fails for column 3.
    const std::map<std::string, const char*> placeholders{
        {"105", "[consume]"}, {"109", "[consume]"}, {"106", "[num]"}, {"110", "[num]"}, {"118", "[num]"}};
    for (const auto& [id, mark] : placeholders) {
        // A missing id is already reported above. Going on would make the map create an empty row
        // for it, and reading column 1 of that would run past its end.
        if (!texts.count(id)) continue;
        for (size_t i = 1; i < 8; ++i) EXPECT_NE(texts[id][i].find(mark), std::string::npos) << id << " column " << i;
    }
    // Each language names itself.
    EXPECT_EQ(texts["100"], (std::vector<std::string>{"100", "中文", "English", "Deutsch", "Русский", "Français", "日本語", "한국어"}));
}

TEST(Content, PicturesSoundsAndScreensTheCodeLoadsByName) {
    auto sounds = AssetNames("sounds");
    // Counts through the enum from 0, which relies on its values having no gaps and on pickup
    // being the last; a sound placed after pickup would not be reached.
    for (int i = 0; i <= static_cast<int>(SoundName::pickup); ++i)
        EXPECT_TRUE(sounds.count(ToName(static_cast<SoundName>(i)))) << ToName(static_cast<SoundName>(i));
    auto textures = AssetNames("textures");
    // Lookups respect upper and lower case, so the names must be spelled exactly like this,
    // differing capitals included.
    for (const char* logo : {"Logo_Cn", "logo_EN"}) EXPECT_TRUE(textures.count(logo)) << logo;
    auto prefabs = AssetNames("prefabs");
    // Since AssetNames drops folders, these are found wherever they lie in the bundle.
    for (const char* t : {"UIRoot", "Window_Start", "Window_Setting", "Window_Pause", "Window_Aprise", "Window_Anim",
                          "Window_Link", "Window_CW", "Window_Common", "Window_Store", "Window_Tips", "Window_AlreadyBuyTip",
                          "TipItem"})
        EXPECT_TRUE(prefabs.count(t)) << t;
    for (const char* table : {"LanguageText", "ChatTexts", "BagItems", "Chats", "TipConfig", "Tipsword", "TipConsume", "SkipConfig"})
        EXPECT_TRUE(AssetNames("gamedatas").count(table)) << table;
}

// Every hint has its picture and its text; every picture hint its name and pictures; prices are positive.
TEST(Content, HintAndSkipTablesAreComplete) {
    std::vector<std::string> problems;
    auto texts = TextRows(&problems);
    auto textures = AssetNames("textures");
    Json config = ReadJson(Bundles() + "/gamedatas/TipConfig.json");
    Json words = ReadJson(Bundles() + "/gamedatas/Tipsword.json");
    // Collected first so that each hint below needs one lookup. If Tipsword is missing the set is
    // empty, and every hint is then reported as having no text.
    std::set<std::string> worded;
    for (const auto& w : words["tipsword"]) worded.insert(w.value("ID", ""));
    std::set<std::string> ids;
    // Looping over a null value runs zero times, so without this stop a missing hint table would
    // pass unnoticed. The same holds for skipConfig below.
    ASSERT_TRUE(config["tipConfig"].is_array());
    for (const auto& tip : config["tipConfig"]) {
        std::string id = tip.value("ID", "");
        if (!ids.insert(id).second) problems.push_back("hint " + id + " appears twice");
        if (!textures.count(tip.value("PicName", ""))) problems.push_back("hint " + id + ": no picture");
        if (!worded.count(id)) problems.push_back("hint " + id + ": no text in Tipsword");
        // Both prices must be above zero. A missing price reads as 0 and is therefore reported in
        // the same way.
        if (tip.value("UseGold", 0) <= 0 || tip.value("UseGold_Free", 0) <= 0) problems.push_back("hint " + id + ": price");
    }
    Json skips = ReadJson(Bundles() + "/gamedatas/SkipConfig.json");
    ASSERT_TRUE(skips["skipConfig"].is_array());
    for (const auto& skip : skips["skipConfig"])
        if (skip.value("UseGold", 0) <= 0 || skip.value("UseGold_Free", 0) <= 0)
            problems.push_back("skip " + skip.value("ID", "") + ": price");
    Json consume = ReadJson(Bundles() + "/gamedatas/TipConsume.json");
    // Has to stop the test on failure, because the loop below indexes rows 0 to 4 directly.
    ASSERT_EQ(consume["Infos"].size(), 5u) << "one row per chapter";
    for (size_t m = 0; m < 5; ++m) {
        auto row = consume["Infos"][m].value("Texts", std::vector<std::string>{});
        if (row.size() != 3) {
            problems.push_back("TipConsume row " + std::to_string(m) + " has not 3 columns");
            continue;
        }
        // Columns 1 and 2 are parallel lists split by semicolons. The counts are of separators,
        // one less than the entries: 10;20;30 counts 2 and holds three prices, so the names need
        // two separators as well.
        size_t prices = std::count(row[1].begin(), row[1].end(), ';'), names = std::count(row[2].begin(), row[2].end(), ';');
        if (prices != names) problems.push_back("TipConsume row " + std::to_string(m) + ": prices and names differ");
        // Runs up to and including names because that is a separator count. With 801;802 the first
        // pass finds the separator at 3, takes 801 and continues from 4; the second finds none and
        // takes the rest, 802. The start position wraps to 0 after that last entry, but the loop
        // has ended by then.
        for (size_t i = 0, from = 0; i <= names; ++i) {
            size_t at = row[2].find(';', from);
            std::string name = row[2].substr(from, at == std::string::npos ? std::string::npos : at - from);
            from = at + 1;
            if (!texts.count(name)) problems.push_back("TipConsume row " + std::to_string(m) + ": no text " + name);
            // Pictures are numbered from 0 by row and by entry, so the second entry of the first
            // row needs Level0Cover1 and Level0Tip1. Adding a name to a row therefore calls for
            // two more pictures.
            for (const char* kind : {"Cover", "Tip"})
                if (!textures.count("Level" + std::to_string(m) + kind + std::to_string(i)))
                    problems.push_back("no picture Level" + std::to_string(m) + kind + std::to_string(i));
        }
    }
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// The layout facts the code relies on.
TEST(Content, UIRootAndCutSceneHostAsTheCodeExpects) {
    Json ui = ReadJson(Bundles() + "/prefabs/ui/UIRoot.tmpl.json");
    // Both stay null if their component or node is not found, and the expectations below then fail
    // instead of comparing something else.
    Json scaler, cover;
    for (const auto& c : ui["root"]["components"])
        if (c["type"] == "CanvasScaler") scaler = c["fields"];
    // The fields are taken from the first component of LoadingBg, so the one holding the color has
    // to stay first in the template.
    for (const auto& n : ui["root"]["children"])
        if (n["name"] == "LoadingBg") cover = n["components"][0]["fields"];
    // JSON numbers compare by value, so 1136 and 1136.0 are equal here; the same goes for the
    // alpha below.
    EXPECT_EQ(scaler["referenceResolution"], Json::array({1136, 640})) << "the adaptation's constants assume it";
    ASSERT_TRUE(cover.contains("color"));
    EXPECT_EQ(cover["color"][3], 1) << "the black fade returns to the authored alpha";
    Json anim = ReadJson(Bundles() + "/prefabs/ui/Window_Anim.tmpl.json");
    // The key itself must be absent: even an empty list of children fails.
    EXPECT_FALSE(anim["root"].contains("children")) << "closing destroys every child";
}

// Every letter the game shows is in the font the texts are drawn with: the tables' texts in all
// languages, the texts written in templates, and the game box's symbols.
class ContentGlyphs : public testing_support::TestWorld {};

TEST_F(ContentGlyphs, EveryShownLetterIsInTheGameFont) {
    TTF_Font* font = engine::FontCache::Open(nullptr, 24);
    ASSERT_NE(font, nullptr);
    // Uses a private-use code point at the very end of Unicode. If the font claimed to have it,
    // the lookups below would say yes to everything and the test would prove nothing.
    ASSERT_FALSE(TTF_GlyphIsProvided32(font, 0x10FFFD)) << "the font answers for letters it lacks";
    std::map<char32_t, std::string> missing;  // code point -> where first seen
    // Decodes UTF-8 by hand and looks up each code point. A letter goes into the map once, with
    // the first place it was seen, so a missing letter used in a hundred texts gives one failure.
    auto check = [&](const std::string& text, const std::string& where) {
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            // The high bits of the first byte give the length: 110 means two bytes, 1110 three,
            // 11110 four. Anything else, a stray continuation byte included, is taken as one byte
            // so that the loop always moves on.
            const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
            // The shift leaves just the payload bits of the first byte. For 中, bytes E4 B8 AD, n
            // is 3 and the mask 0x0F, which leaves 4; adding six bits from each of the other two
            // gives 0x138 and then 0x4E2D.
            char32_t cp = n == 1 ? c : c & (0x7F >> n);
            // The length test keeps a sequence cut off at the end of the text from being read past
            // it.
            for (int k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += static_cast<size_t>(n);
            // Line breaks and other control characters, and the full-width space, have no visible
            // shape, so the font need not provide them.
            if (cp < 0x20 || cp == 0x3000) continue;
            if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) missing.emplace(cp, where);
        }
    };
    for (const char* table : {"LanguageText", "ChatTexts"}) {
        Json doc = ReadJson(Bundles() + "/gamedatas/" + table + ".json");
        ASSERT_TRUE(doc["Infos"].is_array()) << table;
        for (const auto& row : doc["Infos"]) {
            auto texts = row.value("Texts", std::vector<std::string>{});
            // Rows are read directly here, without the width check of TextRows, so the loop stops
            // at the row's own length. The id and anything beyond column 7 are not checked.
            for (size_t i = 1; i < texts.size() && i < 8; ++i) check(texts[i], std::string(table) + " " + texts[0]);
        }
    }
    Json words = ReadJson(Bundles() + "/gamedatas/Tipsword.json");
    for (const auto& w : words["tipsword"])
        for (const char* col : {"TextCN", "TextEN", "TextJP"}) check(w.value(col, ""), "Tipsword " + w.value("ID", ""));
    for (const auto& file : Templates()) {
        nlohmann::ordered_json resolved;
        std::string error;
        // Resolved first so that texts written in included parts are checked as well, under the
        // path they have in the finished tree.
        engine::TemplateIncludes::ResolveFile(Bundles() + "/prefabs", fs::relative(file, Bundles() + "/prefabs").generic_string(),
                                              resolved, error);
        Json doc = resolved;
        WalkNodes(doc["root"], doc["root"].value("name", "?"), [&](const Json& node, const std::string& where) {
            for (const auto& comp : node.value("components", Json::array()))
                if (comp.value("type", "") == "Text") check(comp.value("fields", Json::object()).value("text", ""), where);
        });
    }
    for (const std::string& key : Pop4GameBox().m_Keys) check(key, "Pop4GameBox m_Keys");
    for (const auto& [cp, where] : missing) ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(cp) << " in " << where;
}

// Chapters, items, skips, hints and texts agree with each other across templates and tables.
TEST(Content, ChaptersItemsSkipsHintsAndTextsAgree) {
    // Runs the rules with the real type registry and, by default, GameContract, whereas the tests
    // further down use a small table and contract of their own. CheckAll leaves out loading, so
    // CheckLoads is called separately.
    auto content = content_rules::Load({Bundles()});
    ASSERT_FALSE(content.templates.empty());
    for (const auto& p : content_rules::CheckAll(content, content_rules::RegisteredTypes())) ADD_FAILURE() << p;
    for (const auto& p : content_rules::CheckLoads(content)) ADD_FAILURE() << p;
}

// The rules over a small chapter whose classes are not built: types come from a table.
std::string Fixtures() { return testing_support::SourceDir() + "/tests/game/fixtures/content"; }

// Bases are followed in steps: M9Lamp is a BagPopBase and through it a PopBase, so rules for
// either apply to it. A new fixture class has to be entered here before the rules recognise it by
// its base.
const content_rules::IsA kFixtureTypes = content_rules::TypesFrom(
    {{"Mission9", "MissionBase"}, {"Pop9Shelf", "PopBase"}, {"LockBase", "PopBase"}, {"BagPopBase", "PopBase"},
     {"M9Lamp", "BagPopBase"}, {"GetOrSetItem", "OperationBase"}});

content_rules::ChapterContract FixtureContract() {
    content_rules::ChapterContract c;
    // Just one class and method exist, so of the fixture operations only Mission9's OpenM9Door,
    // whose name follows Pre, needs a start delay. The preWithoutDelay case depends on this.
    c.hasMethod = [](const std::string& type, const std::string& method) {
        return type == "Mission9" && method == "PreOpenM9Door";
    };
    c.codeReadFlags = {{"Mission9", {"GetM9Lamp", "OpenM9Door"}}};
    // exitsOpenedByCode stays empty, so a trigger calling Btn_Next must be given taps by an
    // operation or lock; the exitNeverOpened case relies on that.
    c.exitMethods = {"Btn_Next"};
    return c;
}

TEST(ContentRules, TheGoodFixturePassesEveryRule) {
    auto content = content_rules::Load({Fixtures() + "/good"});
    // Makes sure the fixture was really read, since content without templates would give the
    // template rules nothing to object to.
    ASSERT_EQ(content.templates.size(), 2u);
    EXPECT_EQ(content_rules::CheckAll(content, kFixtureTypes, FixtureContract()), std::vector<std::string>{});
}

struct RuleCase {
    const char* fault;  // the fixture folder laid over the good one
    // Looked for as a part of the reported problems, so rewording a message in the rules means
    // changing it here too.
    const char* problem;
};
// GoogleTest finds this through the argument's type. Without it a failing case would be printed as
// the raw bytes of two pointers.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.fault << ": " << c.problem; }

class ContentRuleFaults : public testing::TestWithParam<RuleCase> {};

TEST_P(ContentRuleFaults, AreFound) {
    // The fault folder comes second so that its files replace those of the same relative path in
    // the good fixture. A fault therefore needs just the files it changes.
    auto content = content_rules::Load({Fixtures() + "/good", Fixtures() + "/" + GetParam().fault});
    auto problems = content_rules::CheckAll(content, kFixtureTypes, FixtureContract());
    bool found = false;
    // One match is enough. Further problems are allowed, because a single fault may break several
    // rules at once.
    for (const auto& p : problems) found |= p.find(GetParam().problem) != std::string::npos;
    EXPECT_TRUE(found) << "looked for: " << GetParam().problem << "\nfound: " << testing::PrintToString(problems);
}

// The folder name also becomes the test name, so it must be unique and consist of letters, digits
// or underscores. A new case needs a folder of that name and a row here.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ContentRuleFaults,
    testing::Values(RuleCase{"popNotListed", "Mission8/Pop8Drawer: pop-up not listed in the chapter's m_Pops"},
                    RuleCase{"popNameTwice", "pop-up name Pop9Shelf is used by Mission8/Pop9Shelf and Mission9/Pop9Shelf"},
                    RuleCase{"popListNamesNoPop", "Mission8: m_Pops entry 'Floor' is no pop-up of the chapter"},
                    RuleCase{"skipWithoutRow", "Mission8/Pop8Lock: skip id M8Gone has no SkipConfig row"},
                    RuleCase{"hintWithoutRow", "TipConfig: hint 1_2 has no Tipsword row"},
                    RuleCase{"textIdWithoutRow", "Mission8/Door: text id 2902 has no row"},
                    RuleCase{"textMissingALanguage", "text id 2901 has no text in language 3"},
                    RuleCase{"chatLineWithoutText", "Chats 90: text id 9003 has no row"},
                    RuleCase{"itemWithoutRow", "Mission8/Ghost: item M8Ghost (m_GetItemName) has no BagItems row"},
                    RuleCase{"itemWithoutDescription", "BagItems M9Rope: no LanguageText row for its description"},
                    RuleCase{"bagPopWithoutTemplate", "BagPop item M9Key has no close-up template M9Key"},
                    RuleCase{"opNotInitialised", "Mission9/Pop9Shelf/Lamp: operation GetM9Lamp is initialised 0 times, not once"},
                    RuleCase{"opInitialisedTwice", "M9Lamp/Switch: operation LightM9Lamp is initialised 2 times, not once"},
                    RuleCase{"preWithoutDelay", "Mission9/Room/DoorLock: operation OpenM9Door has a PreOpenM9Door action but no start delay"},
                    RuleCase{"pickupKeepsTaps", "Mission9/Pop9Shelf/Lamp: operation GetM9Lamp does not list its own image in m_RayCastFalseImages"},
                    RuleCase{"flagNotSaved", "Mission9: flag OpenM9Door read by Mission9 is saved by no operation or lock"},
                    RuleCase{"exitTappable", "Mission9/Room/Door: the way out takes taps from the start"},
                    RuleCase{"readGate", "Mission8/Pop8Lock: waits for Pop9Shelf to have been opened"},
                    RuleCase{"exitNeverOpened", "Mission9/Room/Door: no operation or lock opens the way out"}),
    [](const auto& info) { return std::string(info.param.fault); });

TEST(ContentRules, UnknownTypesFieldsMethodsAndReferencesDoNotLoad) {
    // Loaded alone, without the good fixture, so the problems found all come from this folder.
    auto content = content_rules::Load({Fixtures() + "/unknownNames"});
    auto problems = content_rules::CheckLoads(content);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    for (const char* name : {"NoSuchType", "noSuchField", "NoSuchMethod", "Missing"})
        EXPECT_NE(all.find(name), std::string::npos) << name << " in:\n" << all;
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // first problem opens with the template's path relative to the root.
    EXPECT_EQ(all.rfind("prefabs/Broken.tmpl.json: ", 0), 0u) << all;
}

}  // namespace
