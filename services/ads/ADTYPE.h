#pragma once
#include <optional>
#include <string>
#include <vector>

namespace K_SDK {

// The advert networks; a member's name is also its key in the weighting configuration.
enum class ADTYPE {
    A_Auto = 0,
    A_OPPO = 1,
    A_VIVO = 2,
    A_GDT = 3,
    A_M4399 = 4,
    A_TTAd = 5,
    A_Admob = 6,
    A_EngineAd = 7,
    A_VungleAd = 8,
    A_JVT = 9,
    A_FaceBook = 10,
    A_MTGAD = 11,
    A_DuvoAD = 12,
    A_Config = 100,
};

// The member's name; the number for a value outside the enum.
std::string ToString(ADTYPE type);
// The member of that exact name.
std::optional<ADTYPE> ParseADTYPE(const std::string& name);
// Every member, in value order.
const std::vector<ADTYPE>& AllADTYPE();

}  // namespace K_SDK
