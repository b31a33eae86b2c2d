#pragma once
#include <functional>
#include <string>

#include "game/ui/WindowBase.h"

class MissionBase;

// The in-chapter HUD.
// Stand-in: it keeps the offered skip (id and callback) without buttons, texts or payment.
class Window_Common : public WindowBase {
public:
    // Sets the HUD's texts again after a language change.
    void RefreshLanguageText() {}
    // Shows the chapter's name.
    void RefreshName(MissionBase* Mission);

    // Offers a paid skip; the callback opens the puzzle.
    void ShowSkip(const std::string& SkipID, std::function<void()> SkipCallBack);
    // Hides the skip button and drops its callback.
    void HideSkipBtn();
    void Btn_Skip();

    std::function<void()> m_SkipCallBack;
    std::string m_SkipID;
    int m_SkipNum = 0;

    static void Reflect(engine::TypeBuilder<Window_Common>& t);
};
