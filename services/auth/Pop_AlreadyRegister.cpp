/*
 * Lets the player confirm or refuse a name and ID number already held in the user record. Open
 * builds the pop-up and stores the action to run afterwards; Awake finds the buttons and the text
 * by node name and fills in the masked identity. Know saves that identity and runs the action,
 * while Cancel hands the same action to ShowAuthenticationPop instead.
 */
#include "services/auth/Pop_AlreadyRegister.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/storage/UserData.h"
#include "services/auth/AuthData.h"
#include "services/auth/Authentication.h"
#include "services/auth/Authentication_Flow.h"

ENGINE_REGISTER_TYPE(Pop_AlreadyRegister, engine::Behaviour)

void Pop_AlreadyRegister::Reflect(engine::TypeBuilder<Pop_AlreadyRegister>&) {}

Pop_AlreadyRegister* Pop_AlreadyRegister::Open(engine::GameObject* content, std::function<void()> closeAction) {
    engine::GameObject* go = Authentication_Flow::Instantiate("Prefab/Pop_AlreadyRegister", content);
    auto* pop = go ? go->GetComponent<Pop_AlreadyRegister>() : nullptr;
    if (pop) pop->closeAction = std::move(closeAction);
    return pop;
}

std::string Pop_AlreadyRegister::GetxxxString(const std::string& text, int startIndex) {
    // Mask takes the number of leading characters to keep, hence the + 1: index 0 keeps 1, index 3
    // keeps 4, and a negative index keeps none.
    return Kestrel::Authentication::Authentication::Mask(text, startIndex < 0 ? 0 : static_cast<size_t>(startIndex) + 1);
}

void Pop_AlreadyRegister::Awake() {
    auto bind = [this](const char* name, void (Pop_AlreadyRegister::*handler)()) {
        if (auto* node = EngineExtensions::FindChild_ByName(gameObject(), name))
            if (auto* button = node->GetComponent<engine::Button>()) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind("Btn_Know", &Pop_AlreadyRegister::Know);
    bind("Btn_Cancel", &Pop_AlreadyRegister::Cancel);
    const auto& user = Kestrel::Core::UserData::GetData(true);
    if (auto* node = EngineExtensions::FindChild_ByName(gameObject(), "cardID"))
        if (auto* text = node->GetComponent<engine::Text>())
            text->text = "姓名:" + GetxxxString(user.idName.value_or(""), 0) + " \n身份证:" +
                         GetxxxString(user.idNumber.value_or(""), 3);
}

void Pop_AlreadyRegister::Know() {
    const auto& user = Kestrel::Core::UserData::GetData();
    AuthData::SaveAuthentication(user.idName.value_or(""), user.idNumber.value_or(""));
    engine::GameObject::Destroy(gameObject());
    Authentication_Flow::DestroyRoot(false);
    // The action runs from a local copy, so it stays alive even if it clears or replaces
    // closeAction while running.
    if (auto close = closeAction) close();
}

void Pop_AlreadyRegister::Cancel() {
    engine::GameObject::Destroy(gameObject());
    Authentication_Flow::ShowAuthenticationPop(closeAction, false);
}
