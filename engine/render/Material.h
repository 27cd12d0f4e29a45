#pragma once
// How a surface looks: a shader kind and named properties ("_Color", "_Tint",
// "_MainTex", ...). Shared materials are content assets ("materials/brick.json");
// a renderer that changes its material gets its own copy first.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, Transparent };

class Material {
 public:
  ShaderKind shader = ShaderKind::Lit;
  /// The colour property drawing uses; "_Color" by default.
  Color color() const { return GetColor("_Color"); }
  Color emission() const { return GetColor("_EmissionColor", Color{0, 0, 0, 1}); }
  /// Content path of the "_MainTex" texture ("" for none).
  std::string texture() const { return GetTexture("_MainTex"); }

  Color GetColor(const std::string& name, Color fallback = Color{}) const;
  void SetColor(const std::string& name, Color value);
  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetFloat(const std::string& name, float value);
  std::string GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, std::string path);
  bool HasProperty(const std::string& name) const;

  const std::string& path() const { return path_; }
  /// Loads {"shader": "lit|unlit|transparent", "colors": {"_Color": [r,g,b,a]},
  /// "floats": {...}, "textures": {"_MainTex": "textures/x.png"}}.
  static std::shared_ptr<Material> LoadFile(const std::string& file, std::string& error);

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> textures_;
  std::string path_;
};

}  // namespace engine
