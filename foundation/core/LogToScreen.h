#pragma once
#include "engine/core/Component.h"

// Carried by layouts; has no behaviour of its own.
class LogToScreen : public engine::Behaviour {};
