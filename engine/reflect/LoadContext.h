#pragma once
// What a field needs from the content loader to resolve references by path.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Object;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// The object at `path`, or the first of its components that `accepts`
  /// (the object itself is offered first). Null with `error` set when none is.
  virtual Object* ResolveReference(std::string_view path, const std::function<bool(Object*)>& accepts,
                                   std::string& error) = 0;
  /// A shared asset of `type` named by `path`; null with `error` set when missing.
  virtual std::shared_ptr<void> ResolveAsset(std::type_index type, std::string_view path,
                                             std::string& error) = 0;
};

}  // namespace engine
