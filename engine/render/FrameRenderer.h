#pragma once
// Draws whole frames of a world with OpenGL: the 3D scene as the world's
// camera sees it (with the debug view when it is on), in the quality preset
// of QualitySettings and at its render scale, then the UI on top at the
// frame's full size.
// It owns every GL resource of drawing, so it lives with one GL context.
#include "engine/render/DebugView.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlFont.h"
#include "engine/render/GlSceneTarget.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class World;

class FrameRenderer {
 public:
  /// Needs a current GL context, and must be destroyed while it is current.
  FrameRenderer();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  /// Whether the shaders built (false: frames come out blank).
  bool Valid() const { return scene_.Valid() && sprites_.Valid(); }

  /// Draws one frame of `world` into `framebuffer` (0: the window) of this size.
  void Draw(const World& world, unsigned framebuffer, int width, int height);
  /// What the last frame drew.
  const SceneRenderer::Stats& sceneStats() const { return scene_.LastStats(); }
  int uiItems() const { return static_cast<int>(uiList_.items().size()); }
  /// Draw calls the UI took in the last frame.
  int uiDrawCalls() const { return sprites_.DrawCalls(); }
  /// The size the last frame's 3D scene was drawn at.
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }

  /// What a preset asks of the scene renderer, with shadows on or off.
  static SceneQuality QualityOf(const QualityPreset& preset, bool shadows);
  /// The preset's share of the lamps nearest `eye`.
  static void AddPointLights(const World& world, Vec3 eye, const QualityPreset& preset, SceneLighting& lighting);

 private:
  SceneRenderer scene_;
  SpriteBatch sprites_;
  GlFont font_;
  TextRenderer text_;
  TextureCache textures_;
  SceneCollector collector_;
  UiRenderer ui_;
  DebugView debug_;
  DrawList list_;
  UiDrawList uiList_;
  GlSceneTarget sceneTarget_;
  int sceneWidth_ = 0, sceneHeight_ = 0;
};

}  // namespace engine
