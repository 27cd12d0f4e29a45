// Pictures in content ("textures/people/suit1.png") as texture assets, for
// fields that hold a texture (the effects manager's clothing). The texture's
// name is its content path, which is what a material's "_MainTex" takes.
#include "engine/content/Assets.h"
#include "engine/content/ContentRoot.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Texture.h"

namespace engine {
namespace {

std::string ContentPath(const std::string& file) {
  const std::string& root = ContentRoot::Path();
  if (file.size() > root.size() && file.compare(0, root.size(), root) == 0 && file[root.size()] == '/')
    return file.substr(root.size() + 1);
  return file;
}

std::shared_ptr<Texture> LoadTexture(const std::string& file, std::string& error) {
  std::optional<RgbaImage> image = Screenshot::Load(file);
  if (!image) return error = file + ": not a picture", nullptr;
  auto texture = std::make_shared<Texture>(image->width, image->height);
  texture->name = ContentPath(file);
  texture->SetPixels(image->width, image->height, std::move(image->pixels));
  return texture;
}

[[maybe_unused]] const bool textureRegistered = (Assets::Register<Texture>("texture", &LoadTexture), true);

}  // namespace
}  // namespace engine
