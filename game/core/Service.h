#pragma once
// A service that a module higher up provides to the modules below it, through
// a small interface here in game/core: the providing component derives from
// the interface, provides itself while it lives, and the modules below call
// Current() instead of including the provider's header. Current() reads null
// once the provider is destroyed, with or without its OnDestroy (a world torn
// down calls none), as the singletons' Instance references do.
#include "engine/core/Object.h"

namespace game {

template <class Interface>
class Service {
 public:
  /// The live provider, or null.
  static Interface* Current() { return owner_ ? provider_ : nullptr; }

 protected:
  ~Service() = default;

  /// Makes this the provider; `owner` is the component that is this interface.
  void Provide(engine::Object& owner) {
    owner_ = &owner;
    provider_ = static_cast<Interface*>(this);
  }
  /// Stops providing, if this is the provider.
  void Withdraw() {
    if (provider_ != static_cast<Interface*>(this)) return;
    owner_ = nullptr;
    provider_ = nullptr;
  }

 private:
  static inline engine::Ref<engine::Object> owner_;
  static inline Interface* provider_ = nullptr;
};

}  // namespace game
