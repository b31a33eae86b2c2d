// What the templates draw: tap areas stay invisible and nothing is a plain coloured box; each rule
// over all content and over a small faulty fixture.
#include <gtest/gtest.h>

#include "tests/game/PictureRules.h"
#include "tests/support/TestWorld.h"

namespace {

std::string Bundles() { return testing_support::SourceDir() + "/content/bundles"; }
std::string BadFixture() { return testing_support::SourceDir() + "/tests/game/fixtures/content/picturesBad"; }

std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
}

// Fields of the chapters and locks whose image the code makes visible.
const std::set<std::string> kShownByCode = {
    "Pop2Seesaw.m_PlateImages", "Pop4PumpkinLock.m_HummerImage", "Pop1MouseHole.m_BrandImage",
    "Pop1MouseHole.m_KeyImage", "Pop1MouseHole.m_SetMouseTripImage", "LockMazeBase.m_ItemImage", "JigsawPart.m_Trigger",
    "Mission1.m_NextMissionCursor", "Mission1.m_SetDoorHandImage", "Mission3.m_FishImage", "Mission4.m_EdgeAxeImage",
    "Mission4.m_EdgeAxeTrigger", "Mission4.m_FairyImage", "Mission4.m_KeyImage", "Mission4.m_NextCursor",
    "Mission4.m_PineappleImage", "Mission5.m_GetM5Door2",
};

// Images whose sprite the code sets when it shows them.
const std::set<std::string> kSpriteAtRunTime = {
    "BagItem/Icon",
    "TipItem/Cover",
    "Window_Bag/BigView/BigIcon",
    "Window_AlreadyBuyTip/Panel/TipsPanel/TipView/TipContent/TipImage",
    "Window_Tips/Panel/TipPanel/PicView/PicContent/TipPic",
};

TEST(Pictures, NoTapAreaIsEverShown) {
    auto content = content_rules::Load({Bundles()});
    ASSERT_FALSE(content.templates.empty());
    for (const auto& p : picture_rules::CheckTapAreasStayHidden(content, content_rules::RegisteredTypes(), kShownByCode)) ADD_FAILURE() << p;
}

TEST(Pictures, HintPicturesAreDrawnForTheHint) {
    auto content = content_rules::Load({Bundles()});
    for (const auto& p : picture_rules::CheckHintPicturesAreTheirOwn(content)) ADD_FAILURE() << p;
}

TEST(Pictures, NoImageIsAFlatBox) {
    auto content = content_rules::Load({Bundles()});
    for (const auto& p : picture_rules::CheckNoFlatBoxes(content, kSpriteAtRunTime)) ADD_FAILURE() << p;
}

TEST(Pictures, NothingOfTheGameIsBrightAboveADialogsDim) {
    auto content = content_rules::Load({Bundles()});
    for (const auto& p : picture_rules::CheckDims(content, "UIRoot", {"UIRoot/WindowMid", "UIRoot/WindowTop"},
                                                  {"UIRoot/FloatingBg", "UIRoot/LoadingBg", "UIRoot/LoadingSign"}))
        ADD_FAILURE() << p;
}

TEST(PictureRules, FindTheDimFaultsOfTheBadFixture) {
    auto content = content_rules::Load({testing_support::SourceDir() + "/tests/game/fixtures/content/dimsBad"});
    // The hint strip and the group's label come after the dialogs' layer; the empty node draws
    // nothing and the toast is meant to be seen. One dialog's dim stops short of the screen's
    // bottom; the other stretches over it, and a panel's own shade is no dim.
    EXPECT_EQ(Joined(picture_rules::CheckDims(content, "Root9", {"Root9/Dialogs"}, {"Root9/Toast"})),
              "Root9/HintStrip: drawn above the dims of the dialogs in Root9/Dialogs\n"
              "Root9/Group: drawn above the dims of the dialogs in Root9/Dialogs\n"
              "Dialog9/Mask: a dim that leaves part of the screen bright\n");
    EXPECT_EQ(Joined(picture_rules::CheckDims(content, "Root9", {"Root9/Hud", "Root9/Dialogs"}, {"Root9/Toast"})),
              "Root9/HintStrip: drawn above the dims of the dialogs in Root9/Hud\n"
              "Root9/Group: drawn above the dims of the dialogs in Root9/Hud\n"
              "Dialog9/Mask: a dim that leaves part of the screen bright\n");
    EXPECT_EQ(Joined(picture_rules::CheckDims(content, "Root9", {"Root9/Dialogs"}, {"Root9/Toast", "Root9/HintStrip", "Root9/Group"})),
              "Dialog9/Mask: a dim that leaves part of the screen bright\n");
}

TEST(PictureRules, FindTheFaultsOfTheBadFixture) {
    auto content = content_rules::Load({BadFixture()});
    ASSERT_EQ(content.templates.size(), 1u);
    // The code's axe field shows a picture; its trigger field shows the tap area; the chest's
    // operation fades in the lid (drawn) and makes its own tap area visible.
    const auto types = content_rules::TypesFrom({{"Mission9", "MissionBase"}});
    EXPECT_EQ(Joined(picture_rules::CheckTapAreasStayHidden(content, types, {"MissionBase.m_AxeTrigger", "Mission9.m_AxeImage"})),
              "Mission9: Mission9.m_AxeTrigger shows Mission9/AxeTrigger, an image without a sprite (a tap area), as an "
              "opaque box\n"
              "Mission9/ChestTrigger: GetOrSetItem.m_VisiableImages shows Mission9/ChestTrigger, an image without a sprite "
              "(a tap area), as an opaque box\n");
    EXPECT_EQ(Joined(picture_rules::CheckTapAreasStayHidden(content, types, {"Pop9Lock.m_AxeTrigger"})),
              "Mission9/ChestTrigger: GetOrSetItem.m_VisiableImages shows Mission9/ChestTrigger, an image without a sprite "
              "(a tap area), as an opaque box\n")
        << "a field that another class shows is no problem";
    // A pale drop zone and an icon without its sprite are boxes; the dark dim is not.
    EXPECT_EQ(Joined(picture_rules::CheckNoFlatBoxes(content, {})),
              "Mission9/DropZone: an image without a sprite drawn as a flat box\n"
              "Mission9/Icon: an image without a sprite drawn as a flat box\n");
    EXPECT_EQ(Joined(picture_rules::CheckNoFlatBoxes(content, {"Mission9/Icon"})),
              "Mission9/DropZone: an image without a sprite drawn as a flat box\n");
    // One hint shows the chest the room shows; the other has a picture of its own.
    EXPECT_EQ(Joined(picture_rules::CheckHintPicturesAreTheirOwn(content)), "TipConfig 9_1: M9Chest is a picture of Mission9\n");
}

}  // namespace
