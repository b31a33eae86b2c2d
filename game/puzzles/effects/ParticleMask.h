#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Player.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Material.h"

// Hands its box's world rectangle to a clipping material whenever the box is resized, moved or
// scaled: what draws with that material shows only inside the box.
class ParticleMask : public engine::Behaviour, public engine::IBoxSizeChangedHandler {
public:
    std::shared_ptr<engine::Material> m_Material;

    // Writes the box's lower-left corner to "_MinX", "_MinY" and its upper-right to "_MaxX", "_MaxY".
    void Init();

    void OnRectTransformDimensionsChange() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ParticleMask>& t);

private:
    engine::Player::HookId m_LayoutHook = 0;
    uint64_t m_Generation = 0;  // the world matrices the rectangle was read with
};
