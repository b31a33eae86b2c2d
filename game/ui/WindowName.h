/*
 * Lists the screens as fixed numbers and turns each into the string of its own spelling. ToName is
 * a plain switch, so a new screen needs both an enumerator and a case, with the string spelled
 * exactly like the template.
 */
#pragma once
#include <string>

// The game's screens. A member's name is also the name of its template in "prefabs".
enum class WindowName {
    Window_Start = 0,
    Window_Bag = 1,
    Window_Tips = 2,
    Window_Chat = 3,
    Window_CW = 4,
    Window_Common = 5,
    Window_Setting = 6,
    Window_Store = 7,
    Window_Pause = 8,
    Window_Aprise = 9,
    Window_Anim = 10,
    Window_AlreadyBuyTip = 11,
    Window_Link = 12,
};

inline const char* ToName(WindowName name) {
    switch (name) {
        case WindowName::Window_Start: return "Window_Start";
        case WindowName::Window_Bag: return "Window_Bag";
        case WindowName::Window_Tips: return "Window_Tips";
        case WindowName::Window_Chat: return "Window_Chat";
        case WindowName::Window_CW: return "Window_CW";
        case WindowName::Window_Common: return "Window_Common";
        case WindowName::Window_Setting: return "Window_Setting";
        case WindowName::Window_Store: return "Window_Store";
        case WindowName::Window_Pause: return "Window_Pause";
        case WindowName::Window_Aprise: return "Window_Aprise";
        case WindowName::Window_Anim: return "Window_Anim";
        case WindowName::Window_AlreadyBuyTip: return "Window_AlreadyBuyTip";
        case WindowName::Window_Link: return "Window_Link";
    }
    // Reached for a value that matches no case, such as an integer cast to WindowName; the caller
    // then gets an empty name, not null.
    return "";
}
