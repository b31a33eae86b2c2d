// The layout a player sees: texts fit their boxes in every language, every glyph is in the game's
// font, and taps reach what they are aimed at; each rule also over a small faulty fixture.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/ui/FontCache.h"
#include "tests/game/LayoutRules.h"
#include "tests/support/TestWorld.h"

namespace {

// A player runs, so the fonts the checks open are closed at its teardown.
class Layout : public testing_support::TestWorld {};
class LayoutRules : public testing_support::TestWorld {};

std::string Bundles() { return testing_support::SourceDir() + "/content/bundles"; }
std::string BadFixture() { return testing_support::SourceDir() + "/tests/game/fixtures/content/layoutBad"; }

// The font the game draws every text with.
std::function<bool(char32_t)> GameFont() {
    TTF_Font* font = engine::FontCache::Open(nullptr, 24);
    return [font](char32_t cp) { return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0; };
}

std::vector<std::string> Ids(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
    return out;
}

// Texts the code puts into a node at run time.
layout_rules::RuntimeTexts RuntimeTexts(const content_rules::Content& content) {
    layout_rules::RuntimeTexts texts{
        {"Window_Common/MissionNameText", Ids(150, 154)},
        {"Window_Start/MissionSelectPanel/MissionName", Ids(150, 154)},
        {"Window_CW/Panel/CWTitleText", {"104", "112", "114"}},
        {"Window_CW/Panel/CWContent", {"105", "106", "107", "108", "109", "110", "111", "113", "115", "122"}},
        {"Window_Setting/Panel/TitleText", {"101"}},
        {"Window_Common/SkipBtn/Label", {"208"}},
        {"Window_Setting/Panel/LanguageTitleText", {"119"}},
        {"Window_Setting/Panel/SoundTitleText", {"120"}},
        {"Window_Store/Panel/TitleText", {"121"}},
    };
    // The top strip: the hints and answers of the chapters (ids 2000 to 2999).
    for (const auto& row : content.tables.at("LanguageText").value("Infos", nlohmann::json::array())) {
        const std::string id = row["Texts"][0].get<std::string>();
        if (id.size() == 4 && id[0] == '2') texts["UIRoot/TopMaskBg/TopText"].push_back(id);
    }
    // Every chat line in the chat panel.
    for (const auto& row : content.tables.at("ChatTexts").value("Infos", nlohmann::json::array()))
        texts["Window_Chat/Panel/Content"].push_back(row["Texts"][0].get<std::string>());
    return texts;
}

TEST_F(Layout, EveryTextFitsItsBoxInEveryLanguage) {
    auto content = content_rules::Load({Bundles()});
    ASSERT_FALSE(content.templates.empty());
    for (const auto& p : layout_rules::CheckTextsFit(content, RuntimeTexts(content))) ADD_FAILURE() << p;
}

TEST_F(Layout, EveryCharacterIsInTheGamesFont) {
    auto content = content_rules::Load({Bundles()});
    for (const auto& p : layout_rules::CheckGlyphs(content, GameFont())) ADD_FAILURE() << p;
}

// (cover, target) pairs where the cover is meant to take the taps until the puzzle moves on.
const std::vector<std::pair<std::string, std::string>> kStates = {
    // Out of reach under the bed: the trigger answers until the broom sweeps the knife out.
    {"Mission1/Pop1BedDown/UnderBed", "Mission1/Pop1BedDown/Knife"},
    // The HUD shows the room's close or the pop-up's in the same corner, never both.
    {"Window_Common/BtnPopClose", "Window_Common/BtnPanelClose"},
};

TEST_F(Layout, NoTapTargetIsCoveredByAnUnrelatedElement) {
    auto content = content_rules::Load({Bundles()});
    for (const auto& p : layout_rules::CheckTouchTargets(content, content_rules::RegisteredTypes(), kStates)) ADD_FAILURE() << p;
}

// (cover, covered) pairs where the cover is meant to lie over the control or text.
const std::vector<std::pair<std::string, std::string>> kMeantCovers = {
    // Things that lie in or on what takes the tap, once they are there.
    {"Mission1/Panel1Room3/EarthMound", "Mission1/Panel1Room3/EarthPot"},
    {"Mission3/HandleMask", "Mission3/Crank"},
    {"Mission4/NestBox", "Mission4/Nest"},
    {"Mission5/Ladder1", "Mission5/LadderSpot1"},
    {"Mission5/Pop5Puppet/Line0/Toy0", "Mission5/Pop5Puppet/Slot0"},
    {"Mission5/Pop5Puppet/Line1/Toy1", "Mission5/Pop5Puppet/Slot1"},
    {"Mission5/Pop5Puppet/Line2/Toy2", "Mission5/Pop5Puppet/Slot2"},
    {"Mission5/Pop5Puppet/Line3/Toy3", "Mission5/Pop5Puppet/Slot3"},
    {"M1Box/Opened/Socket0", "M1Box/Opened/Tray"},
    {"M1Box/Opened/Socket1", "M1Box/Opened/Tray"},
    {"M1Box/Opened/Socket2", "M1Box/Opened/Tray"},
    // A hint's price on its cover; the lock on a chapter not yet open.
    {"TipItem/GoldBg", "TipItem/Cover"},
    {"Window_Start/MissionSelectPanel/MissionLock", "Window_Start/MissionSelectPanel/MissionImage"},
    // The hint strip shows over an open pop-up's frame.
    {"UIRoot/TopMaskBg", "UIRoot/PopCloseMask/PopScale/PopFg"},
    // The message box shows one row of buttons or the other.
    {"Window_CW/Panel/YesNoGo/BtnYes", "Window_CW/Panel/OkGo/BtnOk"},
    {"Window_CW/Panel/YesNoGo/BtnNo", "Window_CW/Panel/OkGo/BtnOk"},
    // The HUD's close for a room or for a pop-up, one at a time.
    {"Window_Common/BtnPopClose", "Window_Common/BtnPanelClose"},
    {"Window_Common/BtnPopClose/Label", "Window_Common/BtnPanelClose"},
};

TEST_F(Layout, NoControlOrTextIsHiddenUnderAnotherElement) {
    auto content = content_rules::Load({Bundles()});
    for (const auto& p : layout_rules::CheckCovers(content, content_rules::RegisteredTypes(), kMeantCovers)) ADD_FAILURE() << p;
}

TEST_F(Layout, EveryPopUpHasItsCloseCrossTopRight) {
    auto content = content_rules::Load({Bundles()});
    for (const auto& p : layout_rules::CheckCloseCrosses(content, content_rules::RegisteredTypes())) ADD_FAILURE() << p;
}

const content_rules::IsA kNoTypes = [](const std::string&, const std::string&) { return false; };

TEST_F(LayoutRules, FindTheFaultsOfTheBadFixture) {
    auto content = content_rules::Load({BadFixture()});
    ASSERT_EQ(content.templates.size(), 3u);
    auto joined = [](const std::vector<std::string>& problems) {
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        return all;
    };
    std::string fit = joined(layout_rules::CheckTextsFit(content, {}));
    // Two lines, broken at the space, in a box one line high.
    EXPECT_NE(fit.find("Pop9Bad/Sign: text 9102 language 3 needs"), std::string::npos) << fit;
    EXPECT_EQ(fit.find("Pop9Bad/Sign: text 9102 language 4"), std::string::npos) << fit;
    // Wide enough for "Settings", three lines high: German and Russian break inside the word.
    EXPECT_NE(fit.find("Pop9Bad/Settings: text 9103 language 3 breaks inside a word (\"Einstellu|ngen\")"), std::string::npos) << fit;
    EXPECT_NE(fit.find("Pop9Bad/Settings: text 9103 language 4 breaks inside a word"), std::string::npos) << fit;
    EXPECT_EQ(fit.find("Pop9Bad/Settings: text 9103 language 2"), std::string::npos) << fit;
    EXPECT_EQ(fit.find("Pop9Bad/Settings: text 9103 language 1"), std::string::npos) << "Chinese breaks anywhere\n" << fit;
    EXPECT_EQ(fit.find("Pop9Bad/Title"), std::string::npos) << "a text that fits is no problem\n" << fit;
    std::string glyphs = joined(layout_rules::CheckGlyphs(content, GameFont()));
    // One pop-up's cross sits top right, one's bottom right, one has none.
    EXPECT_EQ(joined(layout_rules::CheckCloseCrosses(content, content_rules::TypesFrom({{"Pop9Bad", "PopBase"}}))),
              "Pop9Low: its close cross is not in its top right corner\n"
              "Pop9None: no close cross (BtnClose)\n");
    EXPECT_EQ(glyphs, "text 9101 language 2: no glyph for U+1F642 in the game's font\n");
    std::string taps = joined(layout_rules::CheckTouchTargets(content, kNoTypes, {}));
    EXPECT_EQ(taps, "Pop9Bad/Dial: its taps go to Pop9Bad/BtnClose, drawn over it\n");
    EXPECT_EQ(joined(layout_rules::CheckTouchTargets(content, kNoTypes, {{"Pop9Bad/BtnClose", "Pop9Bad/Dial"}})), "");
    // The close button lies on the dial, the badge on the title, the leaf on the lever and, in a page
    // shown later, the frame on its caption; the lever's own knob, the rug over a clear tap spot, the
    // full-screen veil and the sticker of a page never shown with the caption hide nothing.
    const std::string covers = joined(layout_rules::CheckCovers(content, kNoTypes, {}));
    EXPECT_EQ(covers,
              "Pop9Bad/Dial: a control under Pop9Bad/BtnClose (a picture)\n"
              "Pop9Bad/Title: a text under Pop9Bad/Badge (a picture)\n"
              "Pop9Bad/Lever: a control under Pop9Bad/Leaf (a picture)\n"
              "Pop9Bad/Page/Caption: a text under Pop9Bad/Page/Frame (a picture)\n");
    EXPECT_EQ(joined(layout_rules::CheckCovers(content, kNoTypes,
                                               {{"Pop9Bad/Leaf", "Pop9Bad/Lever"}, {"Pop9Bad/Page/Frame", "Pop9Bad/Page/Caption"}})),
              "Pop9Bad/Dial: a control under Pop9Bad/BtnClose (a picture)\n"
              "Pop9Bad/Title: a text under Pop9Bad/Badge (a picture)\n");
}

}  // namespace
