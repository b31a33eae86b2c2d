#include "services/auth/AuthData.h"

#include "engine/core/PlayerPrefs.h"
#include "foundation/core/EngineExtensions.h"

bool AuthData::IsAgreement() { return EngineExtensions::ToInt(engine::PlayerPrefs::GetString("IsAgreement", "0")) > 0; }

void AuthData::SaveAgreement() { engine::PlayerPrefs::SetString("IsAgreement", "1"); }
