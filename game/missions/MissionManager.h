#pragma once
#include <string>

#include "engine/core/Component.h"

class MissionBase;

// Opens and closes the chapters and their pop-ups. Lives on the game manager's object.
// Stand-in: it only remembers which chapter is open; no chapter scene is built yet.
class MissionManager : public engine::Behaviour {
public:
    static MissionManager* Instance();

    void Init() {}
    // Closes the open chapter first.
    void OpenMission(int MissionIndex);
    void CloseMissionNow() { m_MissionNow = -1; }
    void ClearAll() {}
    void ClosePop() {}
    void ClosePanel() {}
    // The chapter's MissionName index; the stand-in answers with the open chapter.
    static int MissionNameIndex(const MissionBase*) { return Instance() ? Instance()->m_MissionNow : -1; }
    void OpenBagPop(const std::string& /*ItemName*/) {}

    // The open chapter's index, -1 when none.
    int m_MissionNow = -1;
};
