/*
 * Holds a material's colours, floats and texture paths in maps by name, and reads them from a JSON
 * file. LoadFile is registered as the asset loader for materials; it fills a new Material or
 * returns null with the reason in error. The getters never add entries, so asking for an unknown
 * name leaves the material unchanged.
 */
#include "engine/render/Material.h"

#include <fstream>

#include "engine/content/Assets.h"
#include "engine/content/ContentRoot.h"

namespace engine {
namespace {
// Exists for its side effect: initialising it runs Register, and the comma operator then yields
// true.
[[maybe_unused]] const bool registered =
    (Assets::Register<Material>("material", &Material::LoadFile), true);

bool ReadColor(const Json& j, Color& out) {
  // Alpha starts at 1, so three numbers give an opaque colour: [0.2, 0.4, 0.6] becomes (0.2, 0.4,
  // 0.6, 1).
  float f[4] = {1, 1, 1, 1};
  if (!(codec::JsonVector(j, f, 3) || codec::JsonVector(j, f, 4))) return false;
  out = Color{f[0], f[1], f[2], f[3]};
  return true;
}
// A section that is absent or not an object reads as empty, so each one is optional.
Json Section(const Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_object() ? *it : Json::object();
}
}  // namespace

Color Material::GetColor(const std::string& name, Color fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}
void Material::SetColor(const std::string& name, Color value) { colors_[name] = value; }

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}
void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

std::string Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? std::string() : it->second;
}
void Material::SetTexture(const std::string& name, std::string path) { textures_[name] = std::move(path); }

// The maps are separate, so one name may hold a colour, a float and a texture at once.
bool Material::HasProperty(const std::string& name) const {
  return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

std::shared_ptr<Material> Material::LoadFile(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) return error = file + ": cannot be read", nullptr;
  // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
  // below.
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return error = file + ": not a JSON object", nullptr;
  auto m = std::make_shared<Material>();
  m->path_ = file;
  std::string shader = j.value("shader", "lit");
  if (shader == "unlit") m->shader = ShaderKind::Unlit;
  else if (shader == "transparent") m->shader = ShaderKind::Transparent;
  else if (shader != "lit") return error = file + ": unknown shader '" + shader + "'", nullptr;
  // Named rather than used inside the loop: items() only refers to the object, and a temporary
  // could be gone before the first pass.
  const Json colors = Section(j, "colors");
  for (auto& [name, value] : colors.items()) {
    Color c;
    // One bad entry rejects the whole file, and the half-filled material is dropped with m.
    if (!ReadColor(value, c)) return error = file + ": colour " + name + ": expected [r, g, b, a]", nullptr;
    m->colors_[name] = c;
  }
  const Json floats = Section(j, "floats");
  for (auto& [name, value] : floats.items()) {
    if (!value.is_number()) return error = file + ": float " + name + ": expected a number", nullptr;
    m->floats_[name] = value.get<float>();
  }
  const Json textures = Section(j, "textures");
  for (auto& [name, value] : textures.items()) {
    if (!value.is_string()) return error = file + ": texture " + name + ": expected a path", nullptr;
    m->textures_[name] = value.get<std::string>();
  }
  return m;
}

}  // namespace engine
