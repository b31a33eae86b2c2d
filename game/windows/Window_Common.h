#pragma once
#include <functional>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

class MissionBase;

// The in-chapter HUD: the chapter name, the tap effect, the paid skip button and the buttons for
// hints, settings, closing a room or pop-up, the shop and free gold.
class Window_Common : public WindowBase {
public:
    engine::Ref<engine::Text> m_MissionNameText;
    engine::Ref<engine::GameObject> m_SkipBtn;
    engine::Ref<engine::Text> m_SkipNumText;
    engine::Ref<engine::Text> m_SkipText;
    engine::Ref<engine::Image> m_SkipImage;
    engine::Ref<engine::RectTransform> m_ClickEffectTrans;

    engine::Tween m_ClickTweener;
    std::string m_MissionNameID;
    std::function<void()> m_SkipCallBack;
    int m_SkipNum = 0;
    std::string m_SkipID;
    engine::Ref<engine::GameObject> m_PanelCloseGo;
    engine::Ref<engine::GameObject> m_PopCloseGo;
    engine::Ref<engine::GameObject> m_BackToStartGo;
    bool m_CloseButtonsFound = false;
    void ShowCloseButtons();

    void Init(WindowName Name) override;
    void Update() override;

    // Sets the HUD's texts again after a language change.
    void RefreshLanguageText();
    // Shows the chapter's name.
    void RefreshName(MissionBase* Mission);
    void RefreshName(int MissionNameIndex);

    // Offers a paid skip; the callback opens the puzzle. An id without a row is not offered; a
    // price of 0 is offered for free.
    void ShowSkip(const std::string& SkipID, std::function<void()> SkipCallBack);
    // The same with a given price and the id kept; a negative price is not offered.
    void ShowSkipBtn(int SkipNum, std::function<void()> SkipCallBack);
    // Hides the skip button and drops its callback; the id and price stay.
    void HideSkipBtn();

    void Btn_Skip();
    void Btn_Help();
    void Btn_BackToStart();
    void Btn_PanelClose();
    void Btn_PopClose();
    void Btn_Shop();
    void Btn_FreeGold();

    static void Reflect(engine::TypeBuilder<Window_Common>& t);
};
