#pragma once
// The registry of asset kinds (audio clips, materials, ...): each module
// registers a loader for its C++ type, and content fields of type
// std::shared_ptr<T> name assets of kind T by their content path.
//
//   Assets::Register<AudioClip>("audio clip", [](const std::string& file, std::string& error) {
//     return AudioClip::Decode(file, error);   // null with `error` set on failure
//   });
//   std::shared_ptr<AudioClip> clip;            // a component field, written "audio/door.ogg"
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/reflect/FieldCodec.h"

namespace engine {

class Assets {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& file, std::string& error)>;

  /// Registers (or replaces) the loader of asset kind T; `kindName` names it in messages.
  template <class T>
  static void Register(std::string kindName, Loader<T> loader) {
    RegisterKind(typeid(T), std::move(kindName),
                 [loader = std::move(loader)](const std::string& file, std::string& error) {
                   return std::static_pointer_cast<void>(loader(file, error));
                 });
  }
  /// The asset of kind T at a content path, shared with every other user of it
  /// (loaded once while anything holds it). Null with a log line when it fails.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    std::string error;
    auto asset = std::static_pointer_cast<T>(Find(typeid(T), path, error));
    if (!asset) LogFailure(error);
    return asset;
  }
  /// The untyped form: null with `error` set when the kind is unknown or the load fails.
  static std::shared_ptr<void> Find(std::type_index type, std::string_view path, std::string& error);
  static bool IsRegistered(std::type_index type);
  /// Forgets every cached asset (the next use loads afresh).
  static void ClearCache();

 private:
  using AnyLoader = std::function<std::shared_ptr<void>(const std::string& file, std::string& error)>;
  static void RegisterKind(std::type_index type, std::string kindName, AnyLoader loader);
  static void LogFailure(const std::string& error);
};

/// Asset fields: a content path in files, the shared asset in values.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static std::string Name() { return std::string("asset<") + typeid(T).name() + ">"; }
  static Value ToValue(const std::shared_ptr<T>& v) {
    std::string path;
    if constexpr (requires { v->path(); }) {
      if (v) path = v->path();
    }
    return Value(AssetValue{v, typeid(T), std::move(path)});
  }
  static bool FromValue(const Value& v, std::shared_ptr<T>& out, std::string& error) {
    if (v.IsNone()) return out = nullptr, true;
    auto a = v.As<AssetValue>();
    if (!a || (a->asset && a->type != typeid(T)))
      return error = "expected an asset of kind " + std::string(typeid(T).name()) + ", got " + v.KindName(), false;
    out = std::static_pointer_cast<T>(a->asset);
    return true;
  }
  static bool FromJson(const Json& j, std::shared_ptr<T>& out, LoadContext& context, std::string& error) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return out = nullptr, true;
    if (!j.is_string()) return error = "expected a content path, got " + codec::JsonKind(j), false;
    auto asset = context.ResolveAsset(typeid(T), j.get<std::string>(), error);
    if (!asset) return false;
    out = std::static_pointer_cast<T>(asset);
    return true;
  }
};

}  // namespace engine
