/*
 * Asks the player for an appraisal over a full-screen mask. Init fits the mask and fills the
 * labels; the accept button opens the like page and then closes the window. Closing by either
 * route goes through Close, which shuts an open chat and returns the game to its start.
 */
#include "game/windows/Window_Aprise.h"

#include "game/flow/AppConst.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TextID.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"

ENGINE_REGISTER_TYPE(Window_Aprise, WindowBase)

void Window_Aprise::Reflect(engine::TypeBuilder<Window_Aprise>& t) {
    t.Field("m_MaskTrans", &Window_Aprise::m_MaskTrans)
        .Field("m_AppraiseText", &Window_Aprise::m_AppraiseText)
        .Field("m_CancelText", &Window_Aprise::m_CancelText)
        .Field("m_ContentText", &Window_Aprise::m_ContentText)
        .Method("Btn_Aprise", &Window_Aprise::Btn_Aprise);
}

void Window_Aprise::Init(WindowName Name) {
    WindowBase::Init(Name);
    UIRoot* root = UIRoot::Instance->get();
    if (root) root->FitFullScreen(m_MaskTrans.get());
    Extension::SetText(m_AppraiseText.get(), TextID::BtnAppraise);
    Extension::SetText(m_CancelText.get(), TextID::BtnCancel);
    Extension::SetText(m_ContentText.get(), std::string("2049"));
    if (root) root->HideBlack(true);
}

void Window_Aprise::Btn_Aprise() {
    SoundManager::PlayButton();
    AppConst::OpenLike();
    Close();
}

// The return to the start hangs on closing itself, not on a button, so code that closes this
// window also leaves the chapter.
void Window_Aprise::Close() {
    WindowBase::Close();
    WindowManager* windows = WindowManager::Instance();
    // Closing the chat runs its closing work; a chat window that is not open has none to run.
    if (windows->HasWindow(WindowName::Window_Chat)) {
        WindowBase* chat = windows->GetWindow(WindowName::Window_Chat);
        if (chat && chat->gameObject()->activeSelf()) windows->CloseWindow(WindowName::Window_Chat);
    }
    // Last, so the chat's closing work has run before the game goes back.
    GameManager::Instance()->BackToStart();
}
