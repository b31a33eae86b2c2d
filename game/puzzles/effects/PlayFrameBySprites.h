#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Image.h"

enum class PlayFrameType { Forward = 0, PingPong = 1 };
enum class PlayFrameEndType { None = 0, Disable = 1, Destroy = 2 };

// Flips an image through a list of sprites, forward or back and forth, for a number of passes or
// endlessly, then performs its end action.
class PlayFrameBySprites : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_MyImage;  // the object's own image when not set
    std::vector<std::shared_ptr<engine::Sprite>> m_SpriteList;
    PlayFrameType m_PlayType = PlayFrameType::Forward;
    PlayFrameEndType m_EndType = PlayFrameEndType::None;
    float m_PlaySpd = 0.1f;  // seconds per frame
    bool m_PlayOnEnable = true;
    float m_Delay = 0;       // seconds before the first frame, with the image hidden
    int m_RepeatTime = -1;   // passes; -1 plays endlessly

    void Play();
    void Stop();
    void End();
    bool IsPlaying() const;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<PlayFrameBySprites>& t);

private:
    static engine::Routine AnimStart(engine::Ref<PlayFrameBySprites> self);
    void Show(size_t index);
    engine::RoutineHandle m_Anim;
};
