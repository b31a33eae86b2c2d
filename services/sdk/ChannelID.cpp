/*
 * Turns a channel id into the text of its enumerator name, for logs and other text output. Named
 * members give views of string literals, which stay valid for the whole program.
 */
#include "services/sdk/ChannelID.h"

#include <string>

namespace K_SDK {

std::string_view ToString(ChannelID id) {
    // There is no default case, so a compiler that checks enum switches can report a member added
    // without a name here.
    switch (id) {
        case ChannelID::C_None: return "C_None";
        case ChannelID::C_OPPO: return "C_OPPO";
        case ChannelID::C_VIVO: return "C_VIVO";
        case ChannelID::C_HuaWei: return "C_HuaWei";
        case ChannelID::C_MI: return "C_MI";
        case ChannelID::C_TX: return "C_TX";
        case ChannelID::C_UC: return "C_UC";
        case ChannelID::C_MZ: return "C_MZ";
        case ChannelID::C_M4399: return "C_M4399";
        case ChannelID::C_Samsung: return "C_Samsung";
        case ChannelID::C_Baidu: return "C_Baidu";
        case ChannelID::C_Nubia: return "C_Nubia";
        case ChannelID::C_Qihoo360: return "C_Qihoo360";
        case ChannelID::C_YYH: return "C_YYH";
        case ChannelID::C_TapTap: return "C_TapTap";
        case ChannelID::C_M3839: return "C_M3839";
        case ChannelID::C_YLH: return "C_YLH";
        case ChannelID::C_IOS: return "C_IOS";
        case ChannelID::C_GooglePlay: return "C_GooglePlay";
        case ChannelID::C_JVT: return "C_JVT";
        case ChannelID::C_Other: return "C_Other";
    }
    // An enum value no member names prints as its number.
    thread_local std::string number;
    // The view points into this per-thread buffer and holds only until the same thread converts
    // another unnamed value; copy it to keep it. If no member has the value 99, the result is
    // "99".
    number = std::to_string(static_cast<int>(id));
    return number;
}

}  // namespace K_SDK
