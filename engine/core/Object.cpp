/*
 * Numbers objects from one atomic counter and marks their life block dead on destruction, for
 * handles that outlive them.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : m_id(g_nextId++), m_life(std::make_shared<ObjectLife>()) { m_life->object = this; }

Object::~Object() {
    m_life->alive = false;
    m_life->object = nullptr;
}

}  // namespace engine
