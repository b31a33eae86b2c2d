#pragma once
#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"

enum class ChacaterName {};

// A character stub: it only counts the seconds it has been running.
class ChacaterBase : public engine::Behaviour {
public:
    ChacaterName m_ChacaterName{};
    float m_timer = 0;  // run time

    void Update() override;

    static void Reflect(engine::TypeBuilder<ChacaterBase>& t);
};
