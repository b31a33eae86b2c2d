/*
 * Reads and writes the state of the real-name flow in the player preferences, with no copy held in
 * memory. Saving an identity also marks it as verified and starts analytics; the other savers
 * write a single key each.
 */
#include "services/auth/AuthData.h"

#include "engine/core/PlayerPrefs.h"
#include "foundation/core/EngineExtensions.h"
#include "services/analytics/TalkingDataInit.h"
#include "services/auth/AuthenticationIdentity.h"
#include "services/auth/Pop_NonageTip.h"
#include "services/sdk/Tools.h"

void AuthData::SaveAgreement() { engine::PlayerPrefs::SetString("IsAgreement", "1"); }

void AuthData::SaveAuthentication(const std::string& name, const std::string& idNumber) {
    engine::PlayerPrefs::SetString("AuthenticationName", name);
    engine::PlayerPrefs::SetString("AuthenticationIdNumber", idNumber);
    // Agreement ("IsAgreement") is the player's own tap in the privacy pop-up, never implied here.
    SaveAuthenticationSuc();
    // Init returns at once if it already ran in this run, so saving an identity again does not
    // start it twice.
    TalkingDataInit::Init();
}

void AuthData::SaveAuthentication() {
    const auto& identity = AuthenticationIdentity::Get();
    SaveAuthentication(identity.placeholderName, identity.placeholderIdNumber);
}

void AuthData::SaveAuthenticationSuc() { engine::PlayerPrefs::SetString("AuthenticationSuc", "1"); }

void AuthData::SavePi(const std::string& pi) { engine::PlayerPrefs::SetString("AuthenticationPi", pi); }

void AuthData::SaveGetCosUserState() { engine::PlayerPrefs::SetInt("AuthCosGetUser", 1); }

// The flag is stored as text: a missing key reads as "0" and gives false, while the "1" from
// SaveAgreement gives true.
bool AuthData::IsAgreement() { return EngineExtensions::ToInt(engine::PlayerPrefs::GetString("IsAgreement", "0")) > 0; }

bool AuthData::IsGetCosUser() { return engine::PlayerPrefs::GetInt("AuthCosGetUser", 0) == 1; }

int32_t AuthData::CalculateAge() {
    return Pop_NonageTip::AgeOfBirth(engine::PlayerPrefs::GetString("AuthenticationIdNumber", ""));
}

int64_t AuthData::GetServerTime() { return K_SDK::Tools::GetNowTimeStamp(); }
