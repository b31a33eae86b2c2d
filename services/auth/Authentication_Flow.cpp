#include "services/auth/Authentication_Flow.h"

#include "engine/core/PlayerPrefs.h"

bool Authentication_Flow::isAuth() { return engine::PlayerPrefs::HasKey("AuthenticationSuc"); }

void Authentication_Flow::OpenAgeTip(const std::string&) {}
