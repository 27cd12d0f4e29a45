#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) { Touch(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
  /// Product of the scales up the hierarchy (ignores skew, as engines do).
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }
  /// Turns so that forward is `direction`.
  void SetForward(Vec3 direction) { SetRotation(math::LookRotation(direction, math::kUp)); }

  /// Turns to face a point, keeping up as close to `worldUp` as possible.
  void LookAt(Vec3 target, Vec3 worldUp = math::kUp);
  void LookAt(const Transform& target, Vec3 worldUp = math::kUp) { LookAt(target.position(), worldUp); }
  /// Rotates by Euler angles about the object's own axes or the world's.
  void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
  /// Rotates about a world axis through a world point.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void Translate(Vec3 delta, Space relativeTo = Space::Self);

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Directions ignore scale; vectors include it.
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const;
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformVector(Vec3 world) const;

  Transform* parent() const { return parent_; }
  Transform& root();
  /// Re-parents (null: to the scene's root). With `worldPositionStays` the object
  /// keeps its world position, rotation and (as far as possible) scale.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// A descendant by name path ("Body/Door"), or null.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void DetachChildren();

  /// Rises whenever this transform's local pose or its parent changes. One
  /// counter serves every transform, so a stamp anywhere up the chain greater
  /// than one noted earlier means the world pose may have changed since.
  uint64_t changeStamp() const { return changeStamp_; }
  /// The greatest change stamp of this transform and its ancestors.
  uint64_t ChainStamp() const;

  /// Told of every change of a watched transform or of one above it.
  using MovedHook = void (*)(Transform& moved);
  static void SetMovedHook(MovedHook hook) { movedHook_ = hook; }
  /// From now on the hook is told whenever this transform's world pose may
  /// have changed (so that what stands still need not be looked at).
  void Watch() const;

 private:
  void Touch() {
    changeStamp_ = ++changes_;
    if (watchedBelow_) TellMoved();
  }
  void TellMoved();
  /// Marks the ancestors as having a watched transform below them.
  void MarkWatchedAbove() const;
  static uint64_t changes_;
  static MovedHook movedHook_;

  friend class SceneObject;
  friend class World;
  void Detach();

  SceneObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_ = math::Identity();
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeStamp_ = 0;
  // Watching changes nothing of the pose, so it is open to const transforms.
  mutable bool watched_ = false;       // the hook hears of its changes
  mutable bool watchedBelow_ = false;  // it or a descendant is watched (stays once set)
};

}  // namespace engine
