#include "services/ads/ADTYPE.h"

namespace K_SDK {

std::string ToString(ADTYPE type) {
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

}  // namespace K_SDK
