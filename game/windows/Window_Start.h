/*
 * Keeps the state of the title screen: references to its widgets, the list of chapter pictures and
 * the index of the selected entry. The number of chapters is not stored on its own but read from
 * the length of the picture list, so the two cannot drift apart.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

// The title screen: the chapter picker, start and settings, the store and links, and deleting saves.
class Window_Start : public WindowBase {
public:
    engine::Ref<engine::Image> m_MissionImage;
    std::vector<std::shared_ptr<engine::Sprite>> m_MissionSprites;
    engine::Ref<engine::Text> m_MissionName;
    engine::Ref<engine::GameObject> m_MissionLock;
    engine::Ref<engine::Image> m_Prev;
    engine::Ref<engine::Image> m_Next;
    engine::Ref<engine::GameObject> m_MissionSelectPanel;
    engine::Ref<engine::Image> m_TitleImage;
    engine::Ref<engine::Image> m_MoreGameTrigger;
    engine::Ref<engine::RectTransform> m_BgTrans;
    engine::Ref<engine::RectTransform> m_MaskTrans;
    // The developer buttons, shown in developer builds only.
    engine::Ref<engine::GameObject> m_DevelopGo;
    // Starts at 0, which is a valid place in m_MissionSprites only when that list is not empty.
    int m_SelectIndex = 0;
    int m_NowLanguage = 0;

    void Init(WindowName Name) override;
    void Open() override;

    void RefreshMission(int index);
    void RefreshLanguage();
    void DeleteSave();

    void Btn_OpenMissionPanel();
    void Btn_CloseMissionPanel();
    void Btn_MissionNext(int value);
    void Btn_MissionClick();
    void Btn_DeleteMissionInfo();
    void Btn_DeleteInfos();
    // Deletes everything; Btn_DeleteInfos asks first.
    void DeleteInfos();
    void Btn_SettingClick();
    void Btn_Store();
    void Btn_Like();
    void Btn_MoreGame();
    void Btn_AgeTip();

    // Developer buttons.
    void Btn_OpenConsolo() {}
    void Btn_UnlockAll();
    void Btn_AddGold();
    void Btn_DebuPanel();

    static void Reflect(engine::TypeBuilder<Window_Start>& t);

private:
    // The cast makes the count signed, so it compares correctly with an int index that has gone
    // down to -1; against the unsigned size, -1 would turn into a huge number. With no pictures
    // the count is 0.
    int MissionCount() const { return static_cast<int>(m_MissionSprites.size()); }
};
