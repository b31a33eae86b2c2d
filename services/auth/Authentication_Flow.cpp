#include "services/auth/Authentication_Flow.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

bool Authentication_Flow::isAuth() { return engine::PlayerPrefs::HasKey("AuthenticationSuc"); }

void Authentication_Flow::OpenAgeTip(const std::string&) {}

void Authentication_Flow::ShowMsg(const std::string& msg) { engine::Debug::Log("Authentication_Flow.ShowMsg: " + msg); }

void Authentication_Flow::DestroyRoot(bool) {}
