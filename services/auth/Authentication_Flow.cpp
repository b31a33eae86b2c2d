#include "services/auth/Authentication_Flow.h"

void Authentication_Flow::OpenAgeTip(const std::string&) {}
