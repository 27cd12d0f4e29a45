/*
 * Keeps one drawing system per world in a process-wide list and builds its GL renderer when a
 * picture is first needed. Render and Capture both go through Prepare, which picks the window or
 * an offscreen context, makes it current and rebuilds the renderer when the target has changed.
 * Renderer and context belong together, so replacing or destroying either follows a fixed order.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlOffscreen.h"
#include "engine/render/RenderConsole.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

std::vector<RenderSystem*>& Registry() {
  static std::vector<RenderSystem*> all;
  return all;
}

// Holds a world's drawing on a hidden original, so that it ends with the world.
class RenderHost final : public Component {
 public:
  std::unique_ptr<RenderSystem> system;
};

}  // namespace

RenderSystem& RenderSystem::Attach(World& world) {
  if (RenderSystem* existing = Of(world)) return *existing;
  // The console commands belong to the process, not to a world, so a static flag keeps later
  // worlds from registering them again.
  static bool consoleReady = false;
  if (!consoleReady) RegisterRenderConsole();
  consoleReady = true;
  auto* host = world.CreatePrototype("RenderSystem")->AddComponent<RenderHost>();
  host->system.reset(new RenderSystem(world));
  return *host->system;
}

RenderSystem* RenderSystem::Of(const World& world) {
  for (RenderSystem* r : Registry())
    if (&r->world_ == &world) return r;
  return nullptr;
}

RenderSystem::RenderSystem(World& world) : world_(world) {
  Registry().push_back(this);
  world_.AddSystem(this);
}

RenderSystem::~RenderSystem() {
  // The renderer goes first: its GL objects may live in offscreen_, which must still exist to be
  // made current.
  DropRenderer();
  offscreen_.reset();
  world_.RemoveSystem(this);
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void RenderSystem::DropRenderer() {
  // GL objects are freed in the context they were made in.
  if (renderer_ && rendererContext_) rendererContext_->MakeCurrent();
  renderer_.reset();
  rendererContext_ = nullptr;
}

void RenderSystem::SetContext(GlContext* context) {
  if (context == window_) return;
  // A renderer made in the outgoing window is freed now, while that context can still be made
  // current. One made offscreen stays until Prepare finds that the target differs.
  if (rendererContext_ == window_) DropRenderer();
  window_ = context;
}

GlContext* RenderSystem::Prepare(std::string& error) {
  GlContext* target = window_;
  if (!target) {
    if (!offscreen_ && !offscreenFailed_) {
      offscreen_ = GlOffscreen::Create(Screen::width(), Screen::height());
      // A failure is remembered, so later captures report the error at once instead of trying
      // again.
      offscreenFailed_ = !offscreen_;
    }
    if (!offscreen_) {
      error = "offscreen rendering is not available on this machine (no EGL display with OpenGL 3.3)";
      return nullptr;
    }
    offscreen_->MakeCurrent();
    offscreen_->Resize(Screen::width(), Screen::height());
    target = offscreen_.get();
  }
  if (!target->MakeCurrent()) {
    error = "the GL context cannot be made current";
    return nullptr;
  }
  if (rendererContext_ != target) {
    DropRenderer();
    // DropRenderer may have made the old context current, so the target is made current again
    // before the new renderer creates its GL objects.
    target->MakeCurrent();
    renderer_ = std::make_unique<FrameRenderer>();
    rendererContext_ = target;
  }
  return target;
}

void RenderSystem::Render() {
  if (!window_) return;
  std::string error;
  GlContext* target = Prepare(error);
  if (target && target->Width() > 0 && target->Height() > 0)  // not while minimised
    renderer_->Draw(world_, target->Framebuffer(), target->Width(), target->Height());
}

std::optional<RgbaImage> RenderSystem::Capture(std::string& error) {
  GlContext* target = Prepare(error);
  if (!target) return std::nullopt;
  renderer_->Draw(world_, target->Framebuffer(), target->Width(), target->Height());
  return Screenshot::Capture(*target);
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
  std::optional<RgbaImage> image = Capture(error);
  if (!image) return false;
  if (!Screenshot::Save(*image, path)) {
    error = path + " could not be written (a .png, .jpg or .jpeg file in a folder that exists)";
    return false;
  }
  Log::Info("Screenshot ", path, " (", image->width, " x ", image->height, ")");
  return true;
}

}  // namespace engine
