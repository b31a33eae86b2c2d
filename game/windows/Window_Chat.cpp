#include "game/windows/Window_Chat.h"

ENGINE_REGISTER_TYPE(Window_Chat, WindowBase)

bool Window_Chat::ChargeStartChat(const std::string&, bool) { return false; }

void Window_Chat::SetFinishCallBack(std::function<void()>) {}
