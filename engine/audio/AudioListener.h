#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks where the player hears from. One flat mix: it carries no settings of its own.
class AudioListener : public Behaviour {};

}  // namespace engine
