#pragma once
// The events of UI controls (a button's click, a slider's new value). Content
// binds them to registered methods; code adds listeners. On Invoke the
// content bindings run first, in order, then the listeners.
//
// In content an event is a list of calls:
//   "onClick": [{"target": "/Canvas/Menu", "component": "MainMenu", "method": "Play", "arg": 2}]
// Without "component" the call goes to the scene object itself, which takes
// "SetActive". A call without "arg" to a method of one argument passes the
// event's own value (the slider's value, the toggle's state).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Value.h"

namespace engine {

struct UiBinding {
  Ref<Object> target;  ///< a component, or a scene object
  std::string method;
  Value argument;  ///< passed when `hasArgument`
  bool hasArgument = false;
};

class UiEventBase {
 public:
  const std::vector<UiBinding>& bindings() const { return bindings_; }
  void AddBinding(UiBinding binding) { bindings_.push_back(std::move(binding)); }
  void SetBindings(std::vector<UiBinding> bindings) { bindings_ = std::move(bindings); }

  /// Makes one call; a missing target or method is logged, never fatal.
  static void Call(const UiBinding& binding, const Value* eventValue);

  // Conversions for the field codec.
  static Value BindingsToValue(const std::vector<UiBinding>& bindings);
  static bool BindingsFromValue(const Value& v, std::vector<UiBinding>& out, std::string& error);
  static bool BindingsFromJson(const Json& j, bool eventHasValue, std::vector<UiBinding>& out, LoadContext& context,
                               std::string& error);

 protected:
  std::vector<UiBinding> bindings_;
};

/// An event without a value (UiEventOf<>) or with one (UiEventOf<float>).
template <class... Args>
class UiEventOf : public UiEventBase {
  static_assert(sizeof...(Args) <= 1, "a UI event passes one value at most");

 public:
  using Listener = std::function<void(Args...)>;

  /// Returns a handle for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
  }
  void RemoveListener(int handle) {
    std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    // Work on copies: a call may destroy the control that owns this event.
    std::vector<UiBinding> bindings = bindings_;
    std::vector<std::pair<int, Listener>> listeners = listeners_;
    if constexpr (sizeof...(Args) == 0) {
      for (const UiBinding& b : bindings) Call(b, nullptr);
    } else {
      Value value{FieldCodec<std::decay_t<Args>>::ToValue(args)...};
      for (const UiBinding& b : bindings) Call(b, &value);
    }
    for (auto& entry : listeners) entry.second(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

using UiEvent = UiEventOf<>;
using UiFloatEvent = UiEventOf<float>;
using UiBoolEvent = UiEventOf<bool>;
using UiStringEvent = UiEventOf<std::string>;

template <class... Args>
struct FieldCodec<UiEventOf<Args...>> {
  static std::string Name() { return "UiEvent"; }
  static Value ToValue(const UiEventOf<Args...>& e) { return UiEventBase::BindingsToValue(e.bindings()); }
  static bool FromValue(const Value& v, UiEventOf<Args...>& out, std::string& error) {
    std::vector<UiBinding> bindings;
    if (!UiEventBase::BindingsFromValue(v, bindings, error)) return false;
    out.SetBindings(std::move(bindings));
    return true;
  }
  static bool FromJson(const Json& j, UiEventOf<Args...>& out, LoadContext& context, std::string& error) {
    std::vector<UiBinding> bindings;
    if (!UiEventBase::BindingsFromJson(j, sizeof...(Args) == 1, bindings, context, error)) return false;
    out.SetBindings(std::move(bindings));
    return true;
  }
};

}  // namespace engine
