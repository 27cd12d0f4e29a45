#pragma once
// A linked GLSL program with cached uniform locations.
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  /// Compiles and links; on failure logs the compiler's message with `name`
  /// and returns false (the shader then stays unusable).
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  bool Valid() const { return program_ != 0; }
  void Use() const;

  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, Vec2 value);
  void Set(const char* uniform, Vec3 value);
  void Set(const char* uniform, Vec4 value);
  void Set(const char* uniform, const Mat4& value);

 private:
  int Location(const char* uniform);

  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
