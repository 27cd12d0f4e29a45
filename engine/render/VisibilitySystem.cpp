#include "engine/render/VisibilitySystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

std::vector<VisibilitySystem*>& AllVisibilitySystems() {
  static std::vector<VisibilitySystem*> all;
  return all;
}

// Holds a world's visibility on a hidden original, so that it ends with the world.
class VisibilityHost final : public Component {
 public:
  std::unique_ptr<VisibilitySystem> system;
};

}  // namespace

VisibilitySystem& VisibilitySystem::Attach(World& world) {
  if (VisibilitySystem* existing = Of(world)) return *existing;
  auto* host = world.CreatePrototype("VisibilitySystem")->AddComponent<VisibilityHost>();
  host->system.reset(new VisibilitySystem(world));
  return *host->system;
}

VisibilitySystem* VisibilitySystem::Of(const World& world) {
  for (VisibilitySystem* v : AllVisibilitySystems())
    if (&v->world_ == &world) return v;
  return nullptr;
}

VisibilitySystem::VisibilitySystem(World& world) : world_(world) {
  AllVisibilitySystems().push_back(this);
  world_.AddSystem(this);
}

VisibilitySystem::~VisibilitySystem() {
  world_.RemoveSystem(this);
  auto& all = AllVisibilitySystems();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  for (Renderer* r : renderers_) r->listed_ = false;
}

void VisibilitySystem::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void VisibilitySystem::Remove(Camera& camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

void VisibilitySystem::Add(Renderer& renderer) {
  if (renderer.listed_) return;
  renderer.listed_ = true;
  renderers_.push_back(&renderer);
}

void VisibilitySystem::Remove(Renderer& renderer, bool tell) {
  if (!renderer.listed_) return;
  renderer.listed_ = false;
  renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), &renderer), renderers_.end());
  bool was = renderer.visible_;
  renderer.visible_ = false;
  if (tell && was) Tell(renderer, false);
}

void VisibilitySystem::Render() {
  std::vector<ViewVolume> live;  // each camera's frustum, taken once for all renderers
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) live.push_back(c->Volume());
  std::vector<Ref<Renderer>> changed;
  for (Renderer* r : renderers_) {
    bool seen = false;
    if (r->isActiveAndEnabled() && !live.empty()) {
      const Bounds& box = r->worldBounds();
      int layer = r->object().layer();
      for (const ViewVolume& v : live) seen = seen || v.Sees(box, layer);
    }
    if (seen == r->visible_) continue;
    r->visible_ = seen;
    changed.emplace_back(r);
  }
  // The calls may switch renderers and objects on and off.
  for (const Ref<Renderer>& r : changed)
    if (r) Tell(*r, r->visible_);
}

void VisibilitySystem::Tell(Renderer& renderer, bool visible) {
  std::vector<Ref<Component>> receivers;
  for (const auto& c : renderer.object().components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (visible) c->OnVisible();
    else c->OnInvisible();
  }
}

void VisibilitySystem::ObjectDeactivated(SceneObject& object) {
  for (const auto& c : object.components())
    if (auto* r = dynamic_cast<Renderer*>(c.get())) Remove(*r, false);
}

void VisibilitySystem::ComponentDestroyed(Component& component) {
  if (auto* r = dynamic_cast<Renderer*>(&component)) Remove(*r, false);
  if (auto* c = dynamic_cast<Camera*>(&component)) Remove(*c);
}

}  // namespace engine
