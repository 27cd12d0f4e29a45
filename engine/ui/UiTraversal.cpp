/*
 * Lists a world's root canvases and walks the tree under one of them, handing each enabled graphic
 * to a callback. Group state and clip rectangle are passed down by value, so what an object
 * changes reaches its own subtree but not its siblings.
 */
#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Walk {
  Canvas& root;
  const std::function<void(const UiElementVisit&)>& visit;

  void Visit(SceneObject& o, CanvasGroupState group, bool clipped, Rect clip) {
    if (!o.activeInHierarchy()) return;
    // Groups and masks are gathered before any graphic is visited, so the order of components on
    // an object does not matter.
    for (const auto& c : o.components()) {
      if (!c->Alive() || !c->enabled()) {
        // A switched-off canvas hides everything under it.
        if (dynamic_cast<Canvas*>(c.get()) && c->Alive()) return;
        continue;
      }
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) group = g->Apply(group);
      if (dynamic_cast<RectMask2D*>(c.get())) {
        Rect mine = MaskRect(o);
        // `clip` has no meaning until `clipped` is set, so the first mask replaces it. Nested
        // masks spanning 0 to 100 and 50 to 150 leave 50 to 100.
        clip = clipped ? clip.Intersect(mine) : mine;
        clipped = true;
      }
    }
    for (const auto& c : o.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Alive() && g->enabled())
        visit(UiElementVisit{*g, root, group, clipped, clip});
    // A copy, so the loop does not depend on the child list staying unchanged during the visits.
    std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children) Visit(child->object(), group, clipped, clip);
  }

  // The result is the box around the corners: a square mask of side 100 turned by 45 degrees clips
  // to a box about 141 wide.
  Rect MaskRect(SceneObject& o) const {
    std::array<Vec3, 4> corners = RectTransform::Ensure(o).GetWorldCorners();
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec3 c : corners) {
      Vec2 p = CanvasPlanePoint(root, c);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
  }
};

}  // namespace

std::vector<Canvas*> UiRootCanvases(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All())
    if (&c->world() == &world && c->isActiveAndEnabled() && !c->object().isPrototype() && c->isRootCanvas())
      roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    bool aWorld = a->renderMode == CanvasRenderMode::WorldSpace, bWorld = b->renderMode == CanvasRenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    // World-space canvases compare as equal, so the stable sort keeps their order from
    // Canvas::All.
    return !aWorld && a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

void ForEachUiGraphic(Canvas& root, const std::function<void(const UiElementVisit&)>& visit) {
  Walk walk{root, visit};
  walk.Visit(root.object(), CanvasGroupState{}, false, Rect{});
}

Vec2 CanvasPlanePoint(const Canvas& root, Vec3 worldPoint) {
  if (root.renderMode == CanvasRenderMode::ScreenSpace) return Vec2(worldPoint);
  return Vec2(root.transform().InverseTransformPoint(worldPoint));
}

}  // namespace engine
