/*
 * Closes the tip on a button click: the pop-up's own object is destroyed first, then the flow's
 * root through DestroyRoot(true).
 */
#include "services/auth/Pop_AgeTip.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "services/auth/Authentication_Flow.h"

ENGINE_REGISTER_TYPE(Pop_AgeTip, engine::Behaviour)

void Pop_AgeTip::Reflect(engine::TypeBuilder<Pop_AgeTip>& t) {
    t.Field("Btn_Know", &Pop_AgeTip::Btn_Know).Field("m_Text", &Pop_AgeTip::m_Text);
}

void Pop_AgeTip::OnEnable() {
    if (Btn_Know) m_token = Btn_Know->onClick.AddListener([this] { Know(); });
}

// Without the removal, a second enable would make one click run Know twice.
void Pop_AgeTip::OnDisable() {
    if (Btn_Know) Btn_Know->onClick.RemoveListener(m_token);
}

void Pop_AgeTip::Know() {
    engine::GameObject::Destroy(gameObject());
    Authentication_Flow::DestroyRoot(true);
}
