#include "services/auth/Authentication_Flow.h"

#include "engine/core/PlayerPrefs.h"

bool Authentication_Flow::isAuth() { return engine::PlayerPrefs::HasKey("AuthenticationSuc"); }
