#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/PerRun.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "services/auth/Authentication.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// The real-name form (template "Prefab/Pop_Authentication"): name and ID number, sent to the
// service; a pending check is queried up to 10 times, 0.5 s apart.
class Pop_Authentication : public engine::Behaviour {
public:
    static constexpr int kMaxQueries = 10;
    static constexpr float kQueryDelay = 0.5f;

    engine::Ref<engine::Button> Btn_IDcheck;
    engine::Ref<engine::InputField> Inpt_Name;
    engine::Ref<engine::InputField> Inpt_IDnumber;

    std::string name;
    std::string idNumber;
    std::function<void()> closeAction;
    int requestCount = 0;

    static inline engine::Ref<Pop_Authentication> instance;
    static inline engine::PerRun<bool> isInWhiteList{false};

    static void IfNeedOpen(engine::GameObject* content, std::function<void()> closeAction, bool showQuickService);
    // GB 11643 for 18-character resident ID numbers: length, digits, province, birth date, check
    // character (ISO 7064 MOD 11-2).
    static bool CheckChinaIDCardNumberFormat(const std::string& number);
    // A stored service token (refreshes isInWhiteList).
    static bool CheckAuthenticationIsLegal();

    void OnBtn_IDcheckClick();
    void OnResponse(const Kestrel::Authentication::ResponseData& data);
    void Closed();
    // A check or its queries are under way (the submit is off meanwhile).
    bool isBusy() const { return m_busy; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<Pop_Authentication>& t);

private:
    static engine::Routine QueryLater(Pop_Authentication* self);
    void SetBusy(bool busy);
    Kestrel::Authentication::Authentication::CallAction Responder();
    void FillTest(bool adult);

    bool m_busy = false;
    engine::UIEvent<>::Token m_submitToken = 0;
    engine::UIEvent<std::string>::Token m_nameToken = 0, m_idToken = 0;
};
