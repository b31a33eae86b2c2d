/*
 * Gives chapter code short ways to the saved flags, the bag, the top strip and the cut-scene
 * window. The window helpers look their manager up on each call and quietly do nothing, or return
 * null or false, when it is absent.
 */
#include "game/missions/ChapterHelpers.h"

#include "game/flow/GameDataManager.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Anim.h"
#include "game/windows/Window_Bag.h"

namespace ChapterHelpers {

bool Flag(const std::string& key) { return GameDataManager::GetOpreationData(key); }

Window_Bag* Bag() {
    WindowManager* windows = WindowManager::Instance();
    // No manager and no bag window both end as null, so a caller has one pointer to test.
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return nullptr;
    return windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
}

void ShowTop(const std::string& id) {
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop(id);
}

void OpenCutScene(const std::string& name) {
    WindowManager* windows = WindowManager::Instance();
    if (!windows) return;
    if (auto* anim = windows->OpenWindow<Window_Anim>(WindowName::Window_Anim)) anim->OpenAnim(name);
}

bool Give(const std::string& name) {
    Window_Bag* bag = Bag();
    auto info = GameDataManager::GetItemInfo(name);
    // Checked before the bag is touched, so false means that nothing was given.
    if (!bag || !info) return false;
    bag->GetItem(info, true, true);
    return true;
}

}  // namespace ChapterHelpers
