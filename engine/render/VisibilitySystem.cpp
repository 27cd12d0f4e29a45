#include "engine/render/VisibilitySystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Never destroyed: transforms of worlds that outlive it still tell their moves
// (Transform::SetMovedHook) while the program ends.
std::vector<VisibilitySystem*>& AllVisibilitySystems() {
  static auto* all = new std::vector<VisibilitySystem*>;
  return *all;
}

// A renderer whose bounds stood still this many renders joins the grid.
constexpr int kSettleFrames = 30;
constexpr float kCellSize = 16;  // metres on the ground

int64_t CellOf(const Bounds& box) {
  auto x = static_cast<int64_t>(std::floor(box.center.x / kCellSize));
  auto z = static_cast<int64_t>(std::floor(box.center.z / kCellSize));
  return (x << 32) ^ (z & 0xffffffff);
}

void Erase(std::vector<Renderer*>& list, const Renderer* r) { list.erase(std::remove(list.begin(), list.end(), r), list.end()); }

// Holds a world's visibility on a hidden original, so that it ends with the world.
class VisibilityHost final : public Component {
 public:
  std::unique_ptr<VisibilitySystem> system;
};

}  // namespace

// Calling this again for the same world returns the same system. The host component owns it, so
// the system is deleted with that component.
VisibilitySystem& VisibilitySystem::Attach(World& world) {
  if (VisibilitySystem* existing = Of(world)) return *existing;
  auto* host = world.CreatePrototype("VisibilitySystem")->AddComponent<VisibilityHost>();
  // The constructor is private, so std::make_unique could not call it.
  host->system.reset(new VisibilitySystem(world));
  return *host->system;
}

// Matches worlds by address in a linear search; null when nothing was attached to this one.
VisibilitySystem* VisibilitySystem::Of(const World& world) {
  for (VisibilitySystem* v : AllVisibilitySystems())
    if (&v->world_ == &world) return v;
  return nullptr;
}

VisibilitySystem::VisibilitySystem(World& world) : world_(world) {
  AllVisibilitySystems().push_back(this);
  world_.AddSystem(this);
  Transform::SetMovedHook(&VisibilitySystem::TransformMoved);
}

VisibilitySystem::~VisibilitySystem() {
  world_.RemoveSystem(this);
  auto& all = AllVisibilitySystems();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  for (Renderer* r : renderers_) {
    r->listed_ = r->settled_ = false;
    r->stillFrames_ = 0;
  }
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
  renderer.stillFrames_ = 0;
  renderers_.push_back(&renderer);
  moving_.push_back(&renderer);
}

void VisibilitySystem::Remove(Renderer& renderer, bool tell) {
  if (!renderer.listed_) return;
  renderer.listed_ = false;
  Forget(renderer);
  bool was = renderer.visible_;
  renderer.visible_ = false;
  if (tell && was) Tell(renderer, false);
}

bool VisibilitySystem::View::Same(const View& other) const {
  const ViewVolume &x = volume, &y = other.volume;
  for (int i = 0; i < 4; ++i)
    if (x.sides[i] != y.sides[i] || x.sideOffsets[i] != y.sideOffsets[i]) return false;
  return x.camera == y.camera && x.forward == y.forward && x.depth == y.depth && x.nearClip == y.nearClip &&
         reach == other.reach;
}

void VisibilitySystem::Render() {
  std::vector<ViewVolume> live;  // each camera's frustum, taken once for all renderers
  std::vector<View> views;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    live.push_back(c->Volume());
    View& view = views.emplace_back(View{live.back()});
    for (int layer = 0; layer < 32; ++layer) view.reach[static_cast<size_t>(layer)] = c->CullDistance(layer);
  }
  // With every camera where it was, nothing waiting in a seen cell can have
  // come into view or gone out of it.
  const bool camerasStill = std::equal(views.begin(), views.end(), lastViews_.begin(), lastViews_.end(),
                                       [](const View& a, const View& b) { return a.Same(b); });
  lastViews_ = std::move(views);
  std::vector<Ref<Renderer>> changed;
  // Moving renderers one by one; those that stood still long enough join the grid.
  std::vector<Renderer*> settling;
  size_t kept = 0;
  for (Renderer* r : moving_) {
    Check(*r, live, changed);
    r->stillFrames_ = r->boundsChanged_ ? 0 : r->stillFrames_ + 1;
    if (r->stillFrames_ >= kSettleFrames && r->isActiveAndEnabled())
      settling.push_back(r);
    else
      moving_[kept++] = r;
  }
  moving_.resize(kept);
  for (Renderer* r : settling) Settle(*r);
  // The grid: a cell that no camera may see holds none seen.
  const std::vector<ViewVolume> none;
  for (auto& entry : cells_) {
    auto& cell = entry.second;  // a plain reference: clang 14 captures no structured binding
    bool may = std::any_of(live.begin(), live.end(), [&](const ViewVolume& v) { return v.MaySee(cell.box); });
    if (may == cell.seen && (!may || camerasStill)) continue;
    cell.seen = may;
    for (Renderer* r : cell.members) {
      Check(*r, may ? live : none, changed);
      if (may && r->boundsChanged_) leaving_.push_back(r);  // resized in place: the cell's box may not hold it
    }
  }
  for (Renderer* r : leaving_) Unsettle(*r);
  leaving_.clear();
  // The calls may switch renderers and objects on and off.
  for (const Ref<Renderer>& r : changed)
    if (r) Tell(*r, r->visible_);
}

void VisibilitySystem::Check(Renderer& r, const std::vector<ViewVolume>& live, std::vector<Ref<Renderer>>& changed) {
  bool seen = false;
  r.boundsChanged_ = false;
  if (!live.empty() && r.isActiveAndEnabled()) {
    const Bounds& box = r.worldBounds(r.settled_);
    int layer = r.object().layer();
    for (const ViewVolume& v : live) seen = seen || v.Sees(box, layer);
  }
  if (seen == r.visible_) return;
  r.visible_ = seen;
  changed.emplace_back(&r);
}

void VisibilitySystem::Settle(Renderer& r) {
  const Bounds& box = r.worldBounds();
  r.settled_ = true;
  r.cell_ = CellOf(box);
  auto [it, fresh] = cells_.try_emplace(r.cell_);
  Cell& cell = it->second;
  if (fresh) cell.box = box;
  cell.box.Encapsulate(box);
  cell.members.push_back(&r);
  cell.seen = cell.seen || r.visible_;
  r.watching_[0] = &r.transform();
  r.watching_[1] = r.followedTransform();
  for (const Transform* t : r.watching_) {
    if (!t) continue;
    watched_[t].push_back(&r);
    t->Watch();
  }
}

void VisibilitySystem::Unsettle(Renderer& r) {
  if (!r.settled_) return;
  r.settled_ = false;
  r.stillFrames_ = 0;
  if (auto cell = cells_.find(r.cell_); cell != cells_.end()) Erase(cell->second.members, &r);
  // By address alone: a followed transform may be gone by now.
  for (const Transform*& t : r.watching_) {
    auto it = t ? watched_.find(t) : watched_.end();
    t = nullptr;
    if (it == watched_.end()) continue;
    Erase(it->second, &r);
    if (it->second.empty()) watched_.erase(it);
  }
  moving_.push_back(&r);
}

void VisibilitySystem::Forget(Renderer& r) {
  Unsettle(r);
  Erase(renderers_, &r);
  Erase(moving_, &r);
  Erase(leaving_, &r);
}

void VisibilitySystem::TransformMoved(Transform& moved) {
  for (VisibilitySystem* v : AllVisibilitySystems()) {
    auto it = v->watched_.find(&moved);
    if (it == v->watched_.end()) continue;
    std::vector<Renderer*> followers = it->second;
    for (Renderer* r : followers) v->Unsettle(*r);
  }
}

void VisibilitySystem::Tell(Renderer& renderer, bool visible) {
  // Callbacks may add or destroy components, so the loop runs over a copy of the list and checks
  // each Ref again just before its call.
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
  // The visible flag is reset without calling OnInvisible.
  for (const auto& c : object.components())
    if (auto* r = dynamic_cast<Renderer*>(c.get())) Remove(*r, false);
}

// The layer sets how far cameras see a renderer: a waiting one is looked at again.
void VisibilitySystem::LayerChanged(SceneObject& object) {
  for (const auto& c : object.components())
    if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->settled_) Unsettle(*r);
}

void VisibilitySystem::ComponentDestroyed(Component& component) {
  if (auto* r = dynamic_cast<Renderer*>(&component)) Remove(*r, false);
  if (auto* c = dynamic_cast<Camera*>(&component)) Remove(*c);
}

}  // namespace engine
