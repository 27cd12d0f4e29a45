#pragma once
// The drawing of one world. With a window it draws every frame into it in
// the frame's render phase; headless it draws nothing until a picture is
// asked for, and then makes an offscreen GL context of the screen's size
// (engine::Screen) on first use. Screenshots and the game's own screen
// capture come from here; the console's `screenshot FILE` and `debug on|off`
// are registered when the first one is attached.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/render/Screenshot.h"

namespace engine {

class FrameRenderer;
class GlContext;
class GlOffscreen;
class World;

class RenderSystem final : public WorldSystem {
 public:
  /// The world's drawing, made (and owned by the world) on first use.
  static RenderSystem& Attach(World& world);
  static RenderSystem* Of(const World& world);
  ~RenderSystem() override;

  /// Draws every frame into this context (the window; not owned, and it must
  /// outlive the world). Null: headless.
  void SetContext(GlContext* context);
  bool drawsEveryFrame() const { return window_ != nullptr; }

  /// Draws the world as it is now and reads the picture back; nothing, with
  /// `error` set, when this machine can make no GL context.
  std::optional<RgbaImage> Capture(std::string& error);
  /// The same, written as PNG or JPEG by the file's extension.
  bool SaveScreenshot(const std::string& path, std::string& error);

  /// The frame renderer of the last picture (null before the first one).
  const FrameRenderer* frameRenderer() const { return renderer_.get(); }

  void Render() override;

 private:
  explicit RenderSystem(World& world);
  /// The context to draw into, made current, with a renderer for it; null with `error`.
  GlContext* Prepare(std::string& error);
  void DropRenderer();

  World& world_;
  GlContext* window_ = nullptr;
  std::unique_ptr<GlOffscreen> offscreen_;
  std::unique_ptr<FrameRenderer> renderer_;
  GlContext* rendererContext_ = nullptr;  // the context renderer_ was made in
  bool offscreenFailed_ = false;
};

}  // namespace engine
