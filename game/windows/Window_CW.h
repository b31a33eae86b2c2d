#pragma once
#include <functional>

#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

class Window_Start;

// The message box with one yes and one cancel action.
// Stand-in: only the two-button form and the delete-save question.
class Window_CW : public WindowBase {
public:
    engine::Ref<engine::Text> m_CWTitleText;
    engine::Ref<engine::Text> m_CWContent;
    engine::Ref<engine::Text> m_CWYesText;
    engine::Ref<engine::Text> m_CWNoText;
    engine::Ref<engine::RectTransform> m_MaskTrans;

    std::function<void()> m_YesCallback;
    std::function<void()> m_CancelCallback;

    void Init(WindowName Name) override;
    void OpenCWYesNo();
    // The delete-save question of the title screen; yes deletes the selected chapter's saves.
    void ShowDeleteSave(Window_Start* start);
    void Btn_CWYes();
    void Btn_CWCancel();

    static void Reflect(engine::TypeBuilder<Window_CW>& t);
};
