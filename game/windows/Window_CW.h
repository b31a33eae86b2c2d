#pragma once
#include <functional>

#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

class Window_Start;

// The one message box: a one-button and a two-button form, and the canned gold dialogs. Each
// dialog replaces both actions; the box closes before an action runs.
class Window_CW : public WindowBase {
public:
    engine::Ref<engine::Text> m_CWTitleText;
    engine::Ref<engine::Text> m_CWContent;
    engine::Ref<engine::Text> m_CWOKText;
    engine::Ref<engine::Text> m_CWYesText;
    engine::Ref<engine::Text> m_CWNoText;
    engine::Ref<engine::GameObject> m_CWOkGo;
    engine::Ref<engine::GameObject> m_CWYNGo;
    engine::Ref<engine::RectTransform> m_MaskTrans;

    std::function<void()> m_YesCallback;
    std::function<void()> m_CancelCallback;

    // Opens the box; null when it cannot be made.
    static Window_CW* OpenWindow();

    void Init(WindowName Name) override;
    void OpenCWOk();
    void OpenCWYesNo();

    void ShowGoldNotEnough();
    // With too little gold, the not-enough dialog instead. Yes runs the action, then takes the gold.
    void ShowUseGoldConfirm(int ConsumeNum, std::function<void()> YesCallback);
    // Yes checks the gold again, then runs the action and takes the gold.
    void ShowSkipConfirm(int ConsumeNum, std::function<void()> YesCallback);
    // Yes asks for a rewarded advert that pays Num gold.
    void ShowADConfirm(int Num);
    void ShowAppraiseConfirm(int Num);
    // Pays Num gold as it opens.
    void ShowRewardGold(int Num);
    void ShowAdEnough();
    void ShowAdNotReady();
    void ShowConnectionFailed();
    void ShowCongratulation(std::function<void()> finishCallback);
    // The delete-save question of the title screen; yes deletes the selected chapter's saves.
    void ShowDeleteSave(Window_Start* start);
    // The delete-everything question; yes deletes every save.
    void ShowDeleteAll(Window_Start* start);

    void Btn_CWYes();
    void Btn_CWCancel();

    // What a rewarded advert's outcome does: pays once on success, says "not ready" on failure.
    static void OnRewardGold(int Num, bool ok);
    // The rating reward: the store page, the gold, the flag, and the store's rating buttons hidden.
    static void AppraiseReward(int Num);

    static void Reflect(engine::TypeBuilder<Window_CW>& t);

private:
    void SetTexts(const std::string& title, const std::string& content);
};
