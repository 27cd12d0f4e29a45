#pragma once
// The GPU copies of the pictures the scene and the UI draw: content files
// (materials' "_MainTex", sprites) loaded once by path, and pictures made at
// run time (engine::Texture) uploaded again whenever they change. A file that
// cannot be read is remembered as missing, logged once, and draws untextured.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"

namespace engine {

class GlTexture;
class Texture;

class TextureCache {
 public:
  TextureCache();
  /// Frees the textures; the GL context must be current.
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of a content picture ("textures/brick.png"); 0 when missing.
  /// `repeat` tiles it (materials); sprites clamp at the edges instead.
  TextureId FromContent(const std::string& path, bool repeat = true);
  /// Its size in pixels (zero when missing).
  Vec2 ContentSize(const std::string& path, bool repeat = true);
  /// The upload of a run-time picture, refreshed when its revision moved; 0 when empty.
  TextureId FromTexture(const std::shared_ptr<Texture>& texture);
  /// Drops uploads of run-time pictures that no longer exist.
  void Prune();
  /// The filtering of the scene's tiled textures (materials), now and for
  /// those loaded later.
  void SetFiltering(int anisotropy, bool trilinear);

 private:
  struct Upload {
    std::weak_ptr<Texture> source;
    uint64_t revision = 0;
    std::unique_ptr<GlTexture> texture;
  };
  const GlTexture* Content(const std::string& path, bool repeat);

  // By path, a '#' after it for the clamped copy; null: missing.
  std::unordered_map<std::string, std::unique_ptr<GlTexture>> content_;
  std::unordered_map<const Texture*, Upload> uploads_;
  int contentGeneration_ = 0;
  int anisotropy_ = 1;
  bool trilinear_ = true;
};

}  // namespace engine
