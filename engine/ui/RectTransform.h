#pragma once
// The layout of a UI element: a rectangle placed relative to its parent's
// rectangle by anchors, a pivot, an anchored position and a size difference,
// all in the parent's units (pixels on a screen canvas at scale 1).
//
// The object keeps its ordinary Transform: this component drives the
// transform's local x and y from the layout, and the transform's rotation and
// scale are the element's (a roll turns it, a uniform scale zooms it). Moving
// the transform directly (SetPosition to a screen point, say) is allowed: the
// anchored position follows from it the next time the layout is read. The
// anchored position stays put when the parent's rectangle changes size.
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
  ENGINE_CLASS(RectTransform, Component)

 public:
  /// The object's RectTransform, added if it has none.
  static RectTransform& Ensure(SceneObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  /// The pivot's offset from the anchors' reference point.
  Vec2 anchoredPosition() const;
  /// The size beyond what the anchors span of the parent.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  /// Lower-left and upper-right corners relative to their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  /// Makes the rectangle `size` long on one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  /// The rectangle in the object's own space: its lower-left corner is -pivot * size.
  Rect rect() const;
  /// Corners in the object's own space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetLocalCorners() const;
  /// The same corners in world space (screen pixels for screen-space canvases).
  std::array<Vec3, 4> GetWorldCorners() const;
  /// The RectTransform of the parent object, or null.
  RectTransform* parentRect() const;
  /// Brings the transforms of this element and its parents in line with the layout.
  void Sync() const;

 protected:
  void OnCreate() override { Sync(); }

 private:
  Vec2 AnchorReference(const Rect& parent) const;
  void Adopt() const;
  void Place() const;
  // A change of this rectangle moves the children at once: first every
  // element below takes in direct moves, then all are placed anew.
  template <class Change>
  void Relayout(Change change);
  void SyncDown() const;
  void PlaceDown() const;

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100};
  mutable Vec2 anchoredPosition_{0};
  // The local position the layout last gave the transform; anything else was
  // put there by someone else and becomes the new anchored position.
  mutable Vec3 placed_{0};
};

}  // namespace engine
