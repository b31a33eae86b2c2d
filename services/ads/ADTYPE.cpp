/*
 * Converts network enumerators to their names and back, with the switch in ToString as the one
 * source of names. Parsing walks the full member list and compares each converted name, so a new
 * member must be added to both the switch and the list to be readable from text.
 */
#include "services/ads/ADTYPE.h"

namespace K_SDK {

std::string ToString(ADTYPE type) {
    // Without a default label, compilers can warn about a member left out. A value outside the
    // enum, such as 50, drops past the switch and gives "50".
    switch (type) {
        case ADTYPE::A_Auto: return "A_Auto";
        case ADTYPE::A_OPPO: return "A_OPPO";
        case ADTYPE::A_VIVO: return "A_VIVO";
        case ADTYPE::A_GDT: return "A_GDT";
        case ADTYPE::A_M4399: return "A_M4399";
        case ADTYPE::A_TTAd: return "A_TTAd";
        case ADTYPE::A_Admob: return "A_Admob";
        case ADTYPE::A_EngineAd: return "A_EngineAd";
        case ADTYPE::A_VungleAd: return "A_VungleAd";
        case ADTYPE::A_JVT: return "A_JVT";
        case ADTYPE::A_FaceBook: return "A_FaceBook";
        case ADTYPE::A_MTGAD: return "A_MTGAD";
        case ADTYPE::A_DuvoAD: return "A_DuvoAD";
        case ADTYPE::A_Config: return "A_Config";
    }
    return std::to_string(static_cast<int>(type));
}

const std::vector<ADTYPE>& AllADTYPE() {
    static const std::vector<ADTYPE> all{ADTYPE::A_Auto,     ADTYPE::A_OPPO,     ADTYPE::A_VIVO,  ADTYPE::A_GDT,
                                         ADTYPE::A_M4399,    ADTYPE::A_TTAd,     ADTYPE::A_Admob, ADTYPE::A_EngineAd,
                                         ADTYPE::A_VungleAd, ADTYPE::A_JVT,      ADTYPE::A_FaceBook, ADTYPE::A_MTGAD,
                                         ADTYPE::A_DuvoAD,   ADTYPE::A_Config};
    return all;
}

// The match is whole and case-sensitive: "A_GDT" is found, while "a_gdt" and the number "3" give
// nullopt.
std::optional<ADTYPE> ParseADTYPE(const std::string& name) {
    for (ADTYPE t : AllADTYPE())
        if (ToString(t) == name) return t;
    return std::nullopt;
}

}  // namespace K_SDK
