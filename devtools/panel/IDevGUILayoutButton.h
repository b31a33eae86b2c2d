/*
 * A drawable panel entry that also has a click action.
 */
#pragma once
#include "devtools/panel/IDevGUIRenderer.h"

namespace Kestrel::Develope {

class IDevGUILayoutButton : public IDevGUIRenderer {
public:
    virtual void OnClick() = 0;
};

}  // namespace Kestrel::Develope
