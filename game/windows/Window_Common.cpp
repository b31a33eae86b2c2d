#include "game/windows/Window_Common.h"

ENGINE_REGISTER_TYPE(Window_Common, WindowBase)
