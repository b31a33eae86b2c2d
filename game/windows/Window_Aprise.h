/*
 * Declares a prompt whose Close does more than hide it: it also closes an active chat and returns
 * the game to the start.
 */
#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

// The rating prompt.
class Window_Aprise : public WindowBase {
public:
    engine::Ref<engine::RectTransform> m_MaskTrans;
    engine::Ref<engine::Text> m_AppraiseText;
    engine::Ref<engine::Text> m_CancelText;
    engine::Ref<engine::Text> m_ContentText;

    void Init(WindowName Name) override;
    void Close() override;
    void Btn_Aprise();

    static void Reflect(engine::TypeBuilder<Window_Aprise>& t);
};
