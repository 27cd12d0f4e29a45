/*
 * Keeps the list of created canvases, finds the root of nested ones and works out the scale and
 * placement of a screen-space root. FitToScreen takes its scale from ScreenScale and writes the
 * result through the RectTransform and then the Transform. Nested and world-space canvases are
 * left where they are.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

ENGINE_REGISTER(Canvas) {
  type.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

Canvas::~Canvas() { Unregister(); }

void Canvas::OnCreate() {
  RectTransform::Ensure(object());
  Registry().push_back(this);
  registered_ = true;
}

void Canvas::OnDestroy() { Unregister(); }

// Runs from both OnDestroy and the destructor; registered_ makes the second call do nothing.
void Canvas::Unregister() {
  if (registered_) std::erase(Registry(), this);
  registered_ = false;
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Ensure(object()); }

// Walks right to the top, so the last enabled canvas found wins. Disabled ancestors are skipped,
// but this canvas is the starting answer even when disabled itself.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->object().GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

float Canvas::ScreenScale() const {
  // The lower bound keeps FitToScreen from dividing by zero.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  // Blend the width and height ratios in log space, so that halving one and
  // doubling the other at a match of 0.5 leaves the scale at 1.
  Vec2 screen = Screen::size();
  Vec2 ref = glm::max(referenceResolution, Vec2(1));
  float logWidth = std::log2(screen.x / ref.x), logHeight = std::log2(screen.y / ref.y);
  // With a screen of 1600x600, a reference of 800x600 and a match of 0.5, the logs are 1 and 0,
  // the blend is 0.5 and the scale is about 1.41.
  return std::exp2(math::Lerp(logWidth, logHeight, math::Clamp01(matchWidthOrHeight)));
}

void Canvas::FitToScreen() {
  if (renderMode != CanvasRenderMode::ScreenSpace || !isRootCanvas()) return;
  float scale = ScreenScale();
  Vec2 screen = Screen::size();
  RectTransform& rt = rectTransform();
  // With both anchors at one point the parent's size drops out and sizeDelta is the whole size: a
  // 1600x1200 screen at scale 2 gives 800x600 units.
  rt.SetAnchorMin(Vec2(0));
  rt.SetAnchorMax(Vec2(0));
  rt.SetPivot(Vec2(0.5f));
  rt.SetSizeDelta(screen / scale);
  // The canvas's world space is the screen, whatever object it hangs under.
  Transform& t = transform();
  Transform* parent = t.parent();
  Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1);
  // The pivot is the centre, so it goes to the middle of the screen. RectTransform adopts this
  // outside move as its anchored position at the next sync.
  t.SetPosition(Vec3(screen / 2.0f, 0));
  t.SetRotation(math::Identity());
  // Dividing by the parent's world scale cancels it, leaving `scale` as the canvas's own world
  // scale.
  t.SetLocalScale(Vec3(scale / parentScale.x, scale / parentScale.y, scale / parentScale.z));
}

// The render mode and camera come from the root, not the nearest canvas. Null also results when a
// world-space root has no camera set.
const UiCamera* Canvas::EventCameraFor(const SceneObject& element) {
  Canvas* canvas = element.GetComponentInParent<Canvas>();
  if (!canvas) return nullptr;
  canvas = canvas->rootCanvas();
  return canvas->renderMode == CanvasRenderMode::WorldSpace ? canvas->worldCamera() : nullptr;
}

}  // namespace engine
