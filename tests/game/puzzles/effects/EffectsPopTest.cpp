/*
 * Checks that the effects work when their settings come from a close-up template and its bundles
 * instead of from test code. Each test opens the same close-up through the mission manager, then
 * looks up its children by name and reads their images, materials and positions. The effects are
 * already running by then, so moving values are checked by range.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/TouchScript.h"
#include "engine/ui/Material.h"
#include "game/puzzles/effects/HotAir.h"
#include "game/puzzles/effects/ParticleMask.h"
#include "game/puzzles/effects/PlayFrameBySprites.h"
#include "game/flow/LanguageManager.h"
#include "game/ui/UIRoot.h"
#include "tests/game/puzzles/LockWorld.h"

namespace {

// The test close-up with a frame animation, a floating text, a bobbing cursor, a haze and a
// masked box, as templates and bundles give them.
class EffectsPop : public testing_support::LockWorld {
protected:
    engine::GameObject* Open() {
        missions->OpenBagPop("TestEffectsPop");
        StepSeconds(1.5);
        auto it = missions->m_BagPopDic.find("TestEffectsPop");
        return it == missions->m_BagPopDic.end() ? nullptr : it->second->gameObject();
    }
};

TEST_F(EffectsPop, EffectsRunFromTheTemplate) {
    engine::GameObject* pop = Open();
    ASSERT_NE(pop, nullptr);
    auto* flame = pop->FindChild("Flame")->GetComponent<engine::Image>();
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // An image without a sprite adds an empty name, so one blank frame in the 40 would fail
        // the comparison below.
        seen.insert(flame->sprite ? flame->sprite->name : "");
        Step();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"FrameA", "FrameB", "FrameC"}));

    auto* cursor = engine::RectTransform::Of(pop->FindChild("Cursor"));
    const engine::Vector2 start = cursor->anchoredPosition();
    // It starts at x 200 and moves 15 left, so at any point of the swing x lies from 185 up to
    // 200.
    EXPECT_LT(start.x, 200) << "on its way to 15 units left";
    EXPECT_GE(start.x, 185);
    EXPECT_EQ(start.y, 100);

    auto* haze = pop->FindChild("Haze")->GetComponent<HotAir>();
    ASSERT_NE(haze->m_Material, nullptr) << "the material asset of the image";
    EXPECT_EQ(haze->m_Material->shader, engine::Material::kDistortion);
    EXPECT_FLOAT_EQ(haze->m_Material->GetFloat("_DistortionPower"), 0.04f);
    EXPECT_GT(haze->m_Material->GetFloat("_DistortionScrollX"), 0);

    auto* sparks = pop->FindChild("Sparks")->GetComponent<ParticleMask>();
    ASSERT_NE(sparks->m_Material, nullptr);
    EXPECT_EQ(sparks->m_Material.get(), pop->FindChild("Sparks")->FindChild("Spark")->GetComponent<engine::Image>()->material.get())
        << "one shared material";
    EXPECT_GT(sparks->m_Material->GetFloat("_MaxX"), sparks->m_Material->GetFloat("_MinX")) << "written at the first layout";
    auto* box = engine::RectTransform::Of(pop->FindChild("Sparks"));
    // A change of size makes the mask write its corners again; corner 2 holds the largest x and y.
    box->SetSizeDelta({180, 120});
    Step();
    engine::Vector3 corners[4];
    box->GetWorldCorners(corners);
    EXPECT_FLOAT_EQ(sparks->m_Material->GetFloat("_MaxX"), corners[2].x);
}

TEST_F(EffectsPop, ATapOnTheSignShowsItsTextOnTheTopStrip) {
    engine::GameObject* pop = Open();
    ASSERT_NE(pop, nullptr);
    engine::Vector2 at;
    std::string reason;
    ASSERT_TRUE(engine::TouchScript::CanReach(pop->FindChild("Sign"), at, reason)) << reason;
    TapAt(at);
    UIRoot* root = UIRoot::Instance->get();
    EXPECT_TRUE(root->m_TopText->enabled());
    // Comparing through the language manager keeps the test right in any language; the check for
    // empty text rules out two missing entries that match.
    EXPECT_EQ(root->m_TopText->text, LanguageManager::Instance()->GetText("104"));
    EXPECT_FALSE(root->m_TopText->text.empty());
}

}  // namespace
