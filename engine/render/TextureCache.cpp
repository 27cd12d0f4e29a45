/*
 * Hands out GL textures from two maps: content pictures, loaded at the first request for their
 * path, and run-time pictures, keyed by address and uploaded again when their revision changes. A
 * content lookup first compares the content folder's generation and empties its map after a
 * switch, so ids taken earlier should not be kept across one.
 */
#include "engine/render/TextureCache.h"

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/render/GlTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Texture.h"

namespace engine {

TextureCache::TextureCache() : contentGeneration_(ContentRoot::Generation()) {}

// Defined here because destroying the unique_ptrs needs the complete GlTexture type.
TextureCache::~TextureCache() = default;

const GlTexture* TextureCache::Content(const std::string& path, bool repeat) {
  if (path.empty()) return nullptr;
  if (contentGeneration_ != ContentRoot::Generation()) {  // another content folder
    content_.clear();
    contentGeneration_ = ContentRoot::Generation();
  }
  // The same file can be held twice, as "a.png" and "a.png#", because tiling is fixed when the
  // texture is loaded.
  const std::string key = repeat ? path : path + "#";
  auto found = content_.find(key);
  if (found != content_.end()) return found->second.get();
  std::unique_ptr<GlTexture> texture;
  if (auto file = ContentRoot::Resolve(path)) texture = GlTexture::Load(*file, repeat);
  if (!texture) Log::Warning("Texture ", path, " is missing: drawn without it");
  if (texture && repeat) texture->SetFiltering(anisotropy_, trilinear_);
  // A null is stored too, so a missing file is tried again only under its other key or after a
  // folder switch.
  return content_.emplace(key, std::move(texture)).first->second.get();
}

TextureId TextureCache::FromContent(const std::string& path, bool repeat) {
  const GlTexture* texture = Content(path, repeat);
  return texture ? texture->Id() : 0;
}

Vec2 TextureCache::ContentSize(const std::string& path, bool repeat) {
  const GlTexture* texture = Content(path, repeat);
  return texture ? Vec2(texture->Width(), texture->Height()) : Vec2(0);
}

TextureId TextureCache::FromTexture(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
  Upload& upload = uploads_[texture.get()];
  // A new picture at the address of a dead one must not reuse its upload.
  const bool same = upload.texture && upload.source.lock() == texture;
  // A first request finds a new entry without a texture and so uploads. If the upload comes out
  // null, the next call tries again.
  if (!same || upload.revision != texture->revision()) {
    RgbaImage image(texture->width(), texture->height());
    image.pixels = texture->pixels();
    upload.texture = GlTexture::FromImage(image, false);
    upload.source = texture;
    upload.revision = texture->revision();
  }
  return upload.texture ? upload.texture->Id() : 0;
}

void TextureCache::SetFiltering(int anisotropy, bool trilinear) {
  if (anisotropy == anisotropy_ && trilinear == trilinear_) return;
  anisotropy_ = anisotropy;
  trilinear_ = trilinear;
  // Keys ending in '#' are clamped copies and keep the filtering they were loaded with.
  for (auto& [key, texture] : content_)
    if (texture && !key.ends_with('#')) texture->SetFiltering(anisotropy, trilinear);
}

void TextureCache::Prune() {
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    // erase returns the following entry, so the loop must not step forward again after it.
    it = it->second.source.expired() ? uploads_.erase(it) : std::next(it);
  }
}

}  // namespace engine
