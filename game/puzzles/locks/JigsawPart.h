#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/puzzles/DragBase.h"

class LockJigsawBase;

// A jigsaw piece: dragged until it lies within m_MistakeValue of its target on both axes, where it
// snaps. Its position, placement and completion are saved under m_KeyName.
class JigsawPart : public DragBase {
public:
    engine::Ref<engine::Image> m_Trigger;  // run time: the piece's image
    engine::Ref<LockJigsawBase> m_Controller;
    engine::Vector2 m_RegionPos;  // the target position
    float m_MistakeValue = 10;
    std::string m_KeyName;  // run time: the lock's object name + the piece's object name
    bool m_Complete = false;

    void Init() override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // The snap test; on success the piece is saved complete and moves onto its target.
    bool ChargeCorrect();

    // A position coordinate as saved: invariant text, up to seven significant digits.
    static std::string FloatText(float value);
    // The saved coordinate, or fallback when it is missing, malformed or not finite.
    static float SavedFloat(const std::string& key, float fallback);

    static void Reflect(engine::TypeBuilder<JigsawPart>& t);
};
