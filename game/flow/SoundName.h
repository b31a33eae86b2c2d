#pragma once

// The game's clips; a member's name is the clip's name in "sounds".
enum class SoundName { bgm1 = 0, bgm2 = 1, bgm3 = 2, bgm4 = 3, bgm5 = 4, button = 5, pickup = 6 };

inline const char* ToName(SoundName name) {
    switch (name) {
        case SoundName::bgm1: return "bgm1";
        case SoundName::bgm2: return "bgm2";
        case SoundName::bgm3: return "bgm3";
        case SoundName::bgm4: return "bgm4";
        case SoundName::bgm5: return "bgm5";
        case SoundName::button: return "button";
        case SoundName::pickup: return "pickup";
    }
    return "";
}
