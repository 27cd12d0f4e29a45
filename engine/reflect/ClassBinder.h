/*
 * Turns pointers to a class's data members and member functions into closures over Object, Value
 * and Json, so a TypeInfo can read, write and call them without knowing the C++ type.
 * ENGINE_REGISTER defines StaticType, whose static local is built once by MakeType: it makes the
 * TypeInfo with its base and factory, then runs the binding body through a ClassBinder. A static
 * bool beside it calls StaticType during static initialization and adds the result to the
 * TypeRegistry. Conversions go through FieldCodec, and failures come back as false plus an error
 * text.
 */
#pragma once
// Registration of a component class, next to its definition:
//
//   class Door : public engine::Behaviour {
//     ENGINE_CLASS(Door, engine::Behaviour)
//    public:
//     float openAngle = 90;
//     void Open();
//   };
//
//   ENGINE_REGISTER(Door) {          // in Door.cpp
//     type.Field("openAngle", &Door::openAngle)
//         .Method("Open", &Door::Open);
//   }
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// The binder lives only while the binding body runs. The closures it hands over capture member
// pointers or small copies, never the binder itself, so they stay usable after it is gone.
template <class C>
class ClassBinder {
 public:
  explicit ClassBinder(TypeInfo& type) : type_(type) {}

  /// A public data member.
  template <class F, class Owner>
  ClassBinder& Field(std::string name, F Owner::*member) {
    // Owner can be a base of C, because a pointer to an inherited member has the base's type.
    static_assert(std::is_base_of_v<Owner, C>);
    using Codec = FieldCodec<F>;
    // The casts from Object to C in these closures are unchecked, so the caller must pass an
    // object that really is a C.
    type_.AddField(FieldInfo{
        std::move(name), Codec::Name(),
        [member](const Object& o) { return Codec::ToValue(static_cast<const C&>(o).*member); },
        [member](Object& o, const Value& v, std::string& error) {
          // The codec writes straight into the member, whereas Property converts into a local
          // first.
          return Codec::FromValue(v, static_cast<C&>(o).*member, error);
        },
        [member](Object& o, const Json& j, LoadContext& context, std::string& error) {
          return Codec::FromJson(j, static_cast<C&>(o).*member, context, error);
        }});
    return *this;
  }

  /// Limits the field registered just before to the numbers it can mean.
  ClassBinder& Range(double min, double max) {
    type_.LimitLastField(min, max);
    return *this;
  }

  /// A value read and written through member functions (e.g. an enabled flag).
  template <class G, class S>
  ClassBinder& Property(std::string name, G getter, S setter) {
    using F = std::decay_t<std::invoke_result_t<G, const C&>>;
    using Codec = FieldCodec<F>;
    // Both write paths share this closure. They call it only after the conversion succeeded, so a
    // refused value never reaches the setter.
    auto set = [setter](Object& o, const F& value) { (static_cast<C&>(o).*setter)(value); };
    type_.AddField(FieldInfo{
        std::move(name), Codec::Name(),
        [getter](const Object& o) { return Codec::ToValue((static_cast<const C&>(o).*getter)()); },
        [set](Object& o, const Value& v, std::string& error) {
          F value{};
          if (!Codec::FromValue(v, value, error)) return false;
          set(o, value);
          return true;
        },
        [set](Object& o, const Json& j, LoadContext& context, std::string& error) {
          F value{};
          if (!Codec::FromJson(j, value, context, error)) return false;
          set(o, value);
          return true;
        }});
    return *this;
  }

  /// A value computed by a const member function: readable only.
  template <class G>
  ClassBinder& ReadOnly(std::string name, G getter) {
    using F = std::decay_t<std::invoke_result_t<G, const C&>>;
    using Codec = FieldCodec<F>;
    // Copied before the name is moved into the FieldInfo below; the refusal message still needs
    // it.
    std::string label = name;
    auto refuse = [label](std::string& error) {
      error = "field " + label + " is read-only";
      return false;
    };
    FieldInfo field{
        std::move(name), Codec::Name(),
        [getter](const Object& o) { return Codec::ToValue((static_cast<const C&>(o).*getter)()); },
        [refuse](Object&, const Value&, std::string& error) { return refuse(error); },
        [refuse](Object&, const Json&, LoadContext&, std::string& error) { return refuse(error); }};
    field.readOnly = true;
    type_.AddField(std::move(field));
    return *this;
  }

  // R and Args are deduced from the pointer, so an overloaded member function needs a cast to pick
  // one signature.
  template <class R, class Owner, class... Args>
  ClassBinder& Method(std::string name, R (Owner::*fn)(Args...)) {
    static_assert(std::is_base_of_v<Owner, C>);
    // The arguments are passed on as lvalues, so a member function taking an rvalue reference does
    // not compile here.
    return AddMethod<R, Args...>(std::move(name), [fn](C& self, auto&&... a) { return (self.*fn)(a...); });
  }

  // Constness is part of a member function pointer's type, so const functions need this second
  // overload.
  template <class R, class Owner, class... Args>
  ClassBinder& Method(std::string name, R (Owner::*fn)(Args...) const) {
    static_assert(std::is_base_of_v<Owner, C>);
    return AddMethod<R, Args...>(std::move(name), [fn](C& self, auto&&... a) { return (self.*fn)(a...); });
  }

 private:
  template <class R, class... Args, class Call>
  ClassBinder& AddMethod(std::string name, Call call) {
    constexpr int arity = sizeof...(Args);
    type_.AddMethod(MethodInfo{
        std::move(name), arity,
        [call](Object& o, std::span<const Value> args, Value& result, std::string& error) {
          // Must come before Convert, which indexes args without a bounds check. C++ default
          // arguments do not count: a function declared with (int n = 1) still takes exactly one.
          if (static_cast<int>(args.size()) != arity) {
            error = "takes " + std::to_string(arity) + " argument(s), got " + std::to_string(args.size());
            return false;
          }
          // Decayed types give reference parameters real storage: a const std::string& parameter
          // gets a std::string that lives until the call returns. Each of these types must be
          // default-constructible.
          std::tuple<std::decay_t<Args>...> converted;
          if (!Convert(args, converted, error, std::index_sequence_for<Args...>{})) return false;
          C& self = static_cast<C&>(o);
          // A void function leaves `result` as the caller passed it.
          if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... a) { call(self, a...); }, converted);
          } else {
            result = FieldCodec<std::decay_t<R>>::ToValue(
                std::apply([&](auto&... a) { return call(self, a...); }, converted));
          }
          return true;
        }});
    return *this;
  }

  template <class Tuple, size_t... I>
  static bool Convert([[maybe_unused]] std::span<const Value> args, [[maybe_unused]] Tuple& out,
                      [[maybe_unused]] std::string& error, std::index_sequence<I...>) {
    // Converts left to right and stops at the first failure: if the second of three arguments
    // fails, the third is not tried and the error still names argument 2. With no parameters the
    // fold is empty and ok stays true.
    bool ok = true;
    ((ok = ok && ConvertOne<I>(args[I], std::get<I>(out), error)), ...);
    return ok;
  }

  template <size_t I, class T>
  static bool ConvertOne(const Value& v, T& out, std::string& error) {
    if (FieldCodec<T>::FromValue(v, out, error)) return true;
    error = "argument " + std::to_string(I + 1) + ": " + error;
    return false;
  }

  TypeInfo& type_;
};

/// Builds the type of class C: its base, its factory and its registrations.
template <class C>
TypeInfo MakeType(const char* name, void (*bind)(ClassBinder<C>&)) {
  typename TypeInfo::Factory factory;
  // Must be decided at compile time, as make_unique would not compile for an abstract class or one
  // without a default constructor. Such types keep an empty factory.
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
    factory = [] { return std::unique_ptr<Object>(std::make_unique<C>()); };
  }
  // Asking the base for its StaticType builds the base first if needed, so the order in which
  // source files register their classes does not matter.
  TypeInfo type(name, &C::Base::StaticType(), std::move(factory));
  ClassBinder<C> binder(type);
  bind(binder);
  return type;
}

}  // namespace engine

/// In the class body: declares the class's type information.
#define ENGINE_CLASS(Class, BaseClass)                               \
 public:                                                              \
  using Base = BaseClass;                                             \
  static const ::engine::TypeInfo& StaticType();                      \
  const ::engine::TypeInfo& Type() const override { return StaticType(); } \
                                                                      \
 private:

/// In the class's source file, inside its namespace: registers the class and
/// opens the body of its binding function (the binder is named `type`).
#define ENGINE_REGISTER(Class)                                                        \
  static void Bind##Class(::engine::ClassBinder<Class>& type);                        \
  const ::engine::TypeInfo& Class::StaticType() {                                     \
    static const ::engine::TypeInfo info = ::engine::MakeType<Class>(#Class, &Bind##Class); \
    return info;                                                                      \
  }                                                                                   \
  [[maybe_unused]] static const bool registered##Class =                              \
      (::engine::TypeRegistry::Get().Add(Class::StaticType()), true);                 \
  static void Bind##Class([[maybe_unused]] ::engine::ClassBinder<Class>& type)
