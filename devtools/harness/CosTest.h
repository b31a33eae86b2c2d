#pragma once
#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// Drives the cloud save by hand: a scene holding it starts the cloud save, its buttons run one
// transfer each for the test player and log the outcome.
class CosTest : public engine::Behaviour {
public:
    void Start() override;

    void Btn_HeadData();
    void Btn_PutData();
    void Btn_PutLog();
    void Btn_GetData();
    void Btn_Test() {}
    void Btn_Google() {}
    void Btn_Apple() {}

    static void Reflect(engine::TypeBuilder<CosTest>& t);
};
