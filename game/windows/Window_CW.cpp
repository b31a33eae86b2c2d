#include "game/windows/Window_CW.h"

#include "game/flow/SoundManager.h"
#include "game/flow/TextID.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Start.h"

ENGINE_REGISTER_TYPE(Window_CW, WindowBase)

void Window_CW::Reflect(engine::TypeBuilder<Window_CW>& t) {
    t.Field("m_CWTitleText", &Window_CW::m_CWTitleText)
        .Field("m_CWContent", &Window_CW::m_CWContent)
        .Field("m_CWYesText", &Window_CW::m_CWYesText)
        .Field("m_CWNoText", &Window_CW::m_CWNoText)
        .Field("m_MaskTrans", &Window_CW::m_MaskTrans)
        .Method("Btn_CWYes", &Window_CW::Btn_CWYes)
        .Method("Btn_CWCancel", &Window_CW::Btn_CWCancel);
}

void Window_CW::Init(WindowName Name) {
    WindowBase::Init(Name);
    if (m_MaskTrans && UIRoot::Instance) m_MaskTrans->SetSizeDelta(UIRoot::Instance->m_FullScreenSize);
}

void Window_CW::OpenCWYesNo() {
    Extension::SetText(m_CWYesText.get(), TextID::BtnYes);
    Extension::SetText(m_CWNoText.get(), TextID::BtnCancel);
    m_YesCallback = nullptr;
    m_CancelCallback = nullptr;
}

void Window_CW::ShowDeleteSave(Window_Start* start) {
    OpenCWYesNo();
    if (m_CWTitleText) m_CWTitleText->text = "";
    Extension::SetText(m_CWContent.get(), TextID::DeleteSaveContent);
    engine::Ref<Window_Start> target(start);
    m_YesCallback = [target] {
        if (target) target->DeleteSave();
    };
}

void Window_CW::Btn_CWYes() {
    SoundManager::PlayButton();
    Close();
    auto callback = m_YesCallback;
    if (callback) callback();
}

void Window_CW::Btn_CWCancel() {
    SoundManager::PlayButton();
    Close();
    auto callback = m_CancelCallback;
    if (callback) callback();
}
