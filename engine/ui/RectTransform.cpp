/*
 * Lays out rectangles from anchors, pivot and size relative to the parent's rectangle, and writes
 * the result into the Transform. Sizes are computed on demand up the parent chain, while positions
 * are cached in the Transform. Since other code may move that Transform directly, placed_
 * remembers the last position written here, and a difference is adopted as a new anchored
 * position. Adopting must therefore come before any layout change, and placing after it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_REGISTER(RectTransform) {
  type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}

RectTransform& RectTransform::Ensure(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

// Only the direct parent counts: null at the top, or when the parent has no RectTransform.
RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->object().GetComponent<RectTransform>() : nullptr;
}

// The origin is the pivot. With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20,
// the width is 800 * 0.5 + 20 = 420, and a pivot of 0.5 puts x at -210. Without a parent rectangle
// the size is just sizeDelta.
Rect RectTransform::rect() const {
  RectTransform* parent = parentRect();
  Vec2 parentSize = parent ? parent->rect().size() : Vec2(0);
  Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point, in the parent's space, from which anchoredPosition is measured: the pivot's share of
// the way between the anchors. For a parent from -400 to 400 with anchors at 0.25 and 0.75 and a
// pivot of 0.5 it is 0.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Sync() const {
  if (RectTransform* parent = parentRect()) parent->Sync();
  Adopt();
  Place();
}

// Takes a move of the transform by someone else as the new anchored position.
void RectTransform::Adopt() const {
  Vec3 local = transform().localPosition();
  if (local == placed_) return;
  RectTransform* parent = parentRect();
  // Place's sum solved for the anchored position, so placing again keeps the object where it was
  // moved.
  anchoredPosition_ = Vec2(local) - AnchorReference(parent ? parent->rect() : Rect{});
}

// Puts the transform where the layout says (the parent must be in sync).
void RectTransform::Place() const {
  RectTransform* parent = parentRect();
  Vec3 local = transform().localPosition();
  // The layout sets x and y only; z stays as the transform has it.
  Vec3 wanted(AnchorReference(parent ? parent->rect() : Rect{}) + anchoredPosition_, local.z);
  if (wanted != local) transform().SetLocalPosition(wanted);
  placed_ = wanted;
}

// Stops at a child without a RectTransform, so anything deeper under that child is not visited.
void RectTransform::SyncDown() const {
  Adopt();
  Place();
  for (Transform* child : transform().children())
    if (auto* rt = child->object().GetComponent<RectTransform>()) rt->SyncDown();
}

// Does not adopt, because after a change the stored anchored positions are what must be kept while
// the reference points move.
void RectTransform::PlaceDown() const {
  Place();
  for (Transform* child : transform().children())
    if (auto* rt = child->object().GetComponent<RectTransform>()) rt->PlaceDown();
}

// Direct moves in the subtree are adopted against the old layout before `change` runs. Done
// afterwards, the shift of the reference point would be mixed into the children's anchored
// positions.
template <class Change>
void RectTransform::Relayout(Change change) {
  Sync();
  for (Transform* child : transform().children())
    if (auto* rt = child->object().GetComponent<RectTransform>()) rt->SyncDown();
  change();
  PlaceDown();
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
  if (v != anchorMin_) Relayout([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vec2 v) {
  if (v != anchorMax_) Relayout([&] { anchorMax_ = v; });
}

void RectTransform::SetPivot(Vec2 v) {
  if (v != pivot_) Relayout([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (v != sizeDelta_) Relayout([&] { sizeDelta_ = v; });
}

// Moving the pivot leaves the children where they are in this element's space.
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Syncing first settles the parents. Moving this element does not alter its rectangle, so its
  // children need no new layout.
  Sync();
  anchoredPosition_ = v;
  Place();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }

// Moves the lower-left corner and keeps the upper-right. With a pivot of 0.5, a sizeDelta of 100
// and a position of 0, setting -30 in place of -50 is a change of 20: the position becomes 10 and
// the size 80, so the far edge stays at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 change = v - offsetMin();
  Vec2 moved = anchoredPosition_ + change * (Vec2(1) - pivot_);
  SetSizeDelta(sizeDelta_ - change);
  SetAnchoredPosition(moved);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 change = v - offsetMax();
  // Here the opposite corner stays, so the pivot moves by its own share of the change.
  Vec2 moved = anchoredPosition_ + change * pivot_;
  SetSizeDelta(sizeDelta_ + change);
  SetAnchoredPosition(moved);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = axis == RectAxis::Horizontal ? 0 : 1;
  RectTransform* parent = parentRect();
  float parentSize = parent ? parent->rect().size()[i] : 0;
  Vec2 delta = sizeDelta_;
  // Takes off what the anchors already contribute: for a size of 500, a parent of 800 and anchors
  // half apart, the delta is 100.
  delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

// Runs from the lower left to the upper left, upper right and lower right.
std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vec3(r.x, r.y, 0), Vec3(r.x, r.y + r.height, 0), Vec3(r.x + r.width, r.y + r.height, 0),
          Vec3(r.x + r.width, r.y, 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  // Pending layout, the parents' included, must reach the transforms before points are converted
  // through them.
  Sync();
  std::array<Vec3, 4> corners = GetLocalCorners();
  for (Vec3& c : corners) c = transform().TransformPoint(c);
  return corners;
}

}  // namespace engine
