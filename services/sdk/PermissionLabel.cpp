/*
 * Fills the Text beside it each time it is enabled; without a table, or without an entry for
 * m_Key, the key itself is shown.
 */
#include "services/sdk/PermissionLabel.h"

#include "engine/ui/Text.h"
#include "services/sdk/PermissionCfg.h"

ENGINE_REGISTER_TYPE(PermissionLabel, engine::Behaviour)

void PermissionLabel::Reflect(engine::TypeBuilder<PermissionLabel>& t) { t.Field("m_Key", &PermissionLabel::m_Key); }

void PermissionLabel::OnEnable() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    const PermissionCfg* cfg = PermissionCfg::Load();
    text->text = cfg ? cfg->Text(m_Key) : m_Key;
}
