#pragma once
#include <string>
#include <vector>

#include "game/ui/WindowBase.h"

// The bag window.
// Stand-in: it keeps the names it shows, without slots or pictures.
class Window_Bag : public WindowBase {
public:
    // Empties the slots.
    void Clear() { m_ShownItems.clear(); }
    // Empties and refills the slots from the saved bag list.
    void ResetBagInfo();

    std::vector<std::string> m_ShownItems;

    static void Reflect(engine::TypeBuilder<Window_Bag>&) {}
};
