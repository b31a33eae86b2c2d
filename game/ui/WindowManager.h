#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/Template.h"
#include "game/ui/WindowBase.h"
#include "game/ui/WindowName.h"

// Creates each screen from its template once, keeps it, and opens, finds and closes it by name.
// Lives on the game manager's object.
class WindowManager : public engine::Behaviour {
public:
    static WindowManager* Instance();

    void Init() {}

    // Creates the window on first use, then opens it; null when it cannot be created or is no T.
    template <class T = WindowBase>
    T* OpenWindow(WindowName Name) {
        return dynamic_cast<T*>(OpenWindowBase(Name));
    }
    // The window if it was ever created; else a warning and null.
    template <class T = WindowBase>
    T* GetWindow(WindowName Name) {
        return dynamic_cast<T*>(GetWindowBase(Name));
    }
    void CloseWindow(WindowName Name);

    // Created at all (no warning when not).
    bool HasWindow(WindowName Name) const;
    // Names of the windows created so far, in the order of their first opening.
    const std::vector<std::string>& OpenedWindows() const { return m_OpenedOrder; }

private:
    WindowBase* OpenWindowBase(WindowName Name);
    WindowBase* GetWindowBase(WindowName Name);
    WindowBase* CreateWindow(WindowName Name);

    std::map<WindowName, engine::Ref<WindowBase>> m_WindowDic;
    std::map<std::string, std::shared_ptr<engine::Template>> m_WindowPrefabDic;
    std::mutex m_WindowPrefabLock;
    std::vector<std::string> m_OpenedOrder;
};
