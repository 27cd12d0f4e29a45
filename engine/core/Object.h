#pragma once
// Base of everything that can be destroyed while others still point at it
// (scene objects and components), and the weak reference `Ref` that notices.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class TypeInfo;

/// Shared by an object and every Ref to it; outlives the object.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// False once the object has been destroyed (refs to it read as null).
  bool Alive() const { return token_->alive; }
  uint64_t InstanceId() const { return id_; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  /// A name for log lines.
  virtual std::string DebugName() const = 0;
  /// The registered class of this object (see engine/reflect/ClassBinder.h).
  virtual const TypeInfo& Type() const = 0;
  static const TypeInfo& StaticType();

 protected:
  void MarkDestroyed() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
  uint64_t id_;
};

/// A reference that reads as null once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), token_(object ? object->Token() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  // Deduced exactly, so `ref == this` is not a tie with the built-in pointer comparison.
  template <class U>
    requires std::is_convertible_v<U*, const T*>
  friend bool operator==(const Ref& a, U* b) {
    return a.Get() == b;
  }

 private:
  T* Checked() const;
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

[[noreturn]] void FailNullDereference(const char* typeName);

template <class T>
T* Ref<T>::Checked() const {
  T* p = Get();
  if (!p) FailNullDereference(typeid(T).name());
  return p;
}

}  // namespace engine
