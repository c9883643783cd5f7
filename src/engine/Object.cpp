/*
 * Numbers objects from 1 upwards and marks their life token dead on destruction.
 */
#include "engine/Object.h"

namespace Korvu::Engine {

namespace {
uint64_t s_nextObjectId = 0;
}

Object::Object() : m_id(++s_nextObjectId), m_life(std::make_shared<ObjectLife>()) {}

Object::~Object() { m_life->alive = false; }

}  // namespace Korvu::Engine
