#pragma once
// Field conversions for shared assets held as std::shared_ptr<A>: content
// names the asset by path and the loader's context finds it; on the console
// and in copies the asset travels as an AssetValue.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/reflect/FieldCodec.h"

namespace engine {

template <class A>
struct AssetFieldCodec {
  using Stored = std::remove_const_t<A>;
  static Value ToValue(const std::shared_ptr<A>& v) {
    if (!v) return Value();
    return Value(AssetValue{std::const_pointer_cast<Stored>(v), typeid(Stored), v->name});
  }
  static bool FromValue(const Value& v, std::shared_ptr<A>& out, std::string& error) {
    if (v.IsNone()) return out = nullptr, true;
    auto asset = v.As<AssetValue>();
    if (!asset || asset->type != std::type_index(typeid(Stored)))
      return error = "expected " + Stored::kKind + ", got " + v.KindName(), false;
    out = std::static_pointer_cast<Stored>(asset->asset);
    return true;
  }
  static bool FromJson(const Json& j, std::shared_ptr<A>& out, LoadContext& context, std::string& error) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return out = nullptr, true;
    if (!j.is_string()) return error = "expected the path of " + Stored::kKind + ", got " + codec::JsonKind(j), false;
    std::shared_ptr<void> found = context.ResolveAsset(typeid(Stored), j.get<std::string>(), error);
    if (!found) return false;
    out = std::static_pointer_cast<Stored>(found);
    return true;
  }
};

}  // namespace engine
