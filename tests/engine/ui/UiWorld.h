/*
 * Builds the scene that UI tests start from: an event system and one root canvas, with static
 * helpers for tests that need a second canvas or a box to touch.
 */
#pragma once
#include <string>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// A test world with an event system and a screen-filling canvas scaled from 1136x640.
class UiWorld : public TestWorld {
protected:
    void SetUp() override {
        // The base set-up runs first, so that the objects below are created in a world that is
        // ready.
        TestWorld::SetUp();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas("Canvas");
    }

public:
    static engine::RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* rt = engine::RectTransform::Create(name);
        // Canvases get order 0 unless the caller passes another, so tests of overlapping canvases
        // should give each its own.
        rt->gameObject()->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        auto* scaler = rt->gameObject()->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1136, 640};
        rt->gameObject()->AddComponent<engine::GraphicRaycaster>();
        return rt;
    }

    // A centred box with an image that takes touches.
    static engine::Image* Box(const std::string& name, engine::RectTransform* parent, engine::Vector2 pos,
                       engine::Vector2 size) {
        // The parent must not be null, as its game object is read here.
        auto* rt = engine::RectTransform::Create(name, parent->gameObject());
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt->gameObject()->AddComponent<engine::Image>();
    }

protected:
    // Null until SetUp has run.
    engine::RectTransform* canvas = nullptr;
};

}  // namespace testing_support
