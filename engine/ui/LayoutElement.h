/*
 * Holds layout sizes for one object and hands them to layout through the ILayoutElement getters,
 * each of which returns its field unchanged.
 */
#pragma once
#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/LayoutField.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Overrides the sizes layout reads for its object, or takes the object out of layout.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    // The kind is assigned, not or-ed in, so it replaces any kind bits a base constructor set.
    LayoutElement() { m_uiKind = ui_kind::kLayoutElement; m_frameCalls = false; }

    LayoutField<bool> m_IgnoreLayout = false;
    // Every size starts at -1, which no real size can be; the getters pass it on unclamped, so
    // code reading them must expect negative values.
    LayoutField<float> m_MinWidth = -1, m_MinHeight = -1;
    LayoutField<float> m_PreferredWidth = -1, m_PreferredHeight = -1;
    LayoutField<float> m_FlexibleWidth = -1, m_FlexibleHeight = -1;
    LayoutField<int> m_LayoutPriority = 1;

    float minWidth() const override { return m_MinWidth; }
    float preferredWidth() const override { return m_PreferredWidth; }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    float minHeight() const override { return m_MinHeight; }
    float preferredHeight() const override { return m_PreferredHeight; }
    float flexibleHeight() const override { return m_FlexibleHeight; }
    int layoutPriority() const override { return m_LayoutPriority; }
    bool ignoreLayout() const override { return m_IgnoreLayout; }
};

}  // namespace engine
