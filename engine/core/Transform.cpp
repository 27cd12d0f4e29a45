/*
 * Stores each pose relative to the parent and works out world values on request by walking up the
 * parent chain, with nothing cached. World setters convert back into the parent's space before
 * storing. Pose and parent changes go through Touch, which takes a new stamp from the shared
 * counter and, where a watched transform lies at or below, runs the hook down the tree. SetParent
 * and Detach keep parent_ and children_ in agreement.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

// Touch increments before use and the constructor calls it, so a live transform's stamp is at
// least 1.
uint64_t Transform::changes_ = 0;
Transform::MovedHook Transform::movedHook_ = nullptr;

void Transform::Watch() const {
  watched_ = true;
  MarkWatchedAbove();
}

void Transform::MarkWatchedAbove() const {
  // Stopping at the first marked ancestor relies on a rule: whatever is above a marked transform
  // is marked too. SetParent restores it after a move.
  for (const Transform* t = this; t && !t->watchedBelow_; t = t->parent_) t->watchedBelow_ = true;
}

void Transform::TellMoved() {
  if (watched_ && movedHook_) movedHook_(*this);
  // Unmarked branches are skipped. The index and the fresh size() keep access in bounds if the
  // hook alters the child list.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->watchedBelow_) children_[i]->TellMoved();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  // Normalized because the inverse transforms and products here assume a unit quaternion.
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

uint64_t Transform::ChainStamp() const {
  // With own stamp 12, parent 40 and grandparent 7 the result is 40, so a caller that noted 30
  // knows the world pose may have changed.
  uint64_t stamp = changeStamp_;
  for (const Transform* a = parent_; a; a = a->parent_) stamp = std::max(stamp, a->changeStamp_);
  return stamp;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  // Removes the parent's rotation from the left, so that parent rotation times local rotation
  // gives q again.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  Touch();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 direction = target - position();
  // Closer than about 0.000001 units there is no usable direction, so the rotation is left alone.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
  Quat delta = math::Euler(eulerDegrees);
  // A delta multiplied on the right turns about the object's own axes; on the left, about the
  // world's.
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::Rotate(Vec3 axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
  } else {
    SetRotation(math::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  // Turns the offset from the point, then adds the point back: position (3,0,0) turned 180 degrees
  // about the up axis through (1,0,0) lands on (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(Vec3 delta, Space relativeTo) {
  // Self uses rotation only, so the distance moved does not grow with the object's scale.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Mat4 Transform::localToWorldMatrix() const {
  // Read from right to left: scale, then rotate, then translate. TransformPoint applies the same
  // order without building a matrix.
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

namespace {
Vec3 SafeDivide(Vec3 v, Vec3 s) {
  // An axis scaled to 0 has lost its coordinate, so 0 is returned in place of infinity or NaN.
  for (int i = 0; i < 3; ++i) v[i] = s[i] == 0 ? 0 : v[i] / s[i];
  return v;
}
}  // namespace

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes the outermost ancestor first, then this transform's steps in reverse: translation,
  // rotation, scale.
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

Vec3 Transform::TransformVector(Vec3 local) const {
  // Leaves out the position, since a vector is a difference between points.
  Vec3 inParent = localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformVector(world) : world;
  return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // The world pose must be read before Detach, while the old parent chain still defines it.
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  Detach();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (watchedBelow_) {
    // Cleared first because MarkWatchedAbove stops at once on a marked transform and would never
    // reach the new ancestors.
    watchedBelow_ = false;  // marks the new ancestors too
    MarkWatchedAbove();
  }
  Touch();
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    // World scale 3 under a parent of scale 2 is stored as 1.5. Where the parent's scale is 0 the
    // local scale becomes 0.
    localScale_ = parent_ ? SafeDivide(s, parent_->lossyScale()) : s;
  }
  owner_.OnParentChanged();
}

// Only unlinks: the local values stay as they are and now count as world values. Restoring the
// pose and telling the owner are left to SetParent.
void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  Touch();
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  // "Body/Door" looks for child "Body", then for "Door" under it. An empty path returns this
  // transform. The first child with a matching name is taken, with no return to a later namesake
  // if the rest fails.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : t->children_)
      if (child->owner_.name == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, though SetParent also tests that case separately.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(siblings.begin() + GetSiblingIndex());
  // The index counts positions after removal: moving A to 2 in A, B, C leaves B, C and gives B, C,
  // A. Values outside the range go to the nearest end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// SetParent removes the child from children_, which is what ends the loop; each child keeps its
// world position and rotation.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
