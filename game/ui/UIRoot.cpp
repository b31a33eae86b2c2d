#include "game/ui/UIRoot.h"

void UIRoot::ShowFloatingText(const std::string&, bool) {}
