/*
 * Numbers objects from 1 with an atomic counter, turns off the shared life token in the
 * destructor, and logs and aborts on a null dereference.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : token_(std::make_shared<LifeToken>()), id_(nextId++) {}

Object::~Object() { token_->alive = false; }

void FailNullDereference(const char* typeName) {
  Log::Error("dereference of a destroyed or missing object (", typeName, ")");
  std::abort();
}

}  // namespace engine
