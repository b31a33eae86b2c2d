#pragma once

// The chapter index. A member's name is the chapter's template in "prefabs" and its save file name.
enum class MissionName { Mission1 = 0, Mission2 = 1, Mission3 = 2, Mission4 = 3, Mission5 = 4 };

inline const char* ToName(MissionName n) {
    switch (n) {
        case MissionName::Mission1: return "Mission1";
        case MissionName::Mission2: return "Mission2";
        case MissionName::Mission3: return "Mission3";
        case MissionName::Mission4: return "Mission4";
        case MissionName::Mission5: return "Mission5";
    }
    return "";
}
