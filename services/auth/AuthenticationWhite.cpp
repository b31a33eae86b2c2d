/*
 * Answers each whitelist lookup with false, whatever identity is passed in.
 */
#include "services/auth/AuthenticationWhite.h"

bool AuthenticationWhite::CheckIsInWhiteList(const std::string&, const std::string&) const { return false; }
