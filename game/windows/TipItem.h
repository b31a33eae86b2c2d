#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One cover of the picture-hint screen: its picture, its name and, until bought, its price tag.
class TipItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::GameObject> m_GoldBg;
    engine::Ref<engine::Text> m_ConsumeText;
    engine::Ref<engine::Text> m_NameText;
    engine::Ref<engine::Button> m_Button;
    std::string m_NameID;

    // Without a price the tag is hidden.
    void InitTip(std::shared_ptr<engine::Sprite> sprite, const std::string& nameId);
    void InitTip(std::shared_ptr<engine::Sprite> sprite, const std::string& nameId, int price);
    void RefershName();
    void UnLockTip();

    static void Reflect(engine::TypeBuilder<TipItem>& t);
};
