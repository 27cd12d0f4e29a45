/*
 * Keeps a drawn object's material and world box, and enters it in the world's VisibilitySystem
 * while it is enabled. Enabling, disabling and destruction all end in Add or Remove there. For
 * bounds, worldBounds() compares a BoundsKey with the cached one and calls bounds() again when
 * they differ; both settle which box counts by the same rule, the renderer's own size first, then
 * SizingBox(), then the bare position.
 */
#include "engine/render/Renderer.h"

#include "engine/content/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Pose.h"
#include "engine/render/VisibilitySystem.h"

namespace engine {

ENGINE_REGISTER(Renderer) {
  type.Field("center", &Renderer::center)
      .Field("size", &Renderer::size)
      .Field("sharedMaterial", &Renderer::sharedMaterial)
      .Property("enabled", &Renderer::enabled, &Renderer::SetEnabled)
      .ReadOnly("isVisible", &Renderer::isVisible);
}

Renderer::~Renderer() {
  if (VisibilitySystem* v = listed_ ? VisibilitySystem::Of(world()) : nullptr) v->Remove(*this, false);
}

Material& Renderer::material() {
  if (!ownMaterial_) ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
  return *ownMaterial_;
}

const Material* Renderer::drawMaterial() const { return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get(); }

void Renderer::OnEnable() {
  if (enabled_) VisibilitySystem::Attach(world()).Add(*this);
}

void Renderer::OnDisable() {
  if (VisibilitySystem* v = VisibilitySystem::Of(world())) v->Remove(*this, false);
}

void Renderer::SetEnabled(bool on) {
  enabled_ = on;
  if (on && isActiveAndEnabled()) VisibilitySystem::Attach(world()).Add(*this);
  if (!on && listed_) VisibilitySystem::Of(world())->Remove(*this, true);
}

// Visibility asks every frame: the object is searched again only once the
// collider found has gone or, if none was, once components were added.
BoxCollider* Renderer::SizingBox() const {
  if (BoxCollider* box = box_.Get()) return box;
  const unsigned added = object().componentsAdded();
  // An empty noBoxSince_ equals no count, so the first call always searches.
  if (noBoxSince_ == added) return nullptr;
  box_ = GetComponent<BoxCollider>();
  noBoxSince_ = box_ ? std::nullopt : std::optional(added);
  return box_.Get();
}

Renderer::BoundsKey Renderer::BoundsStamp(bool stamps) const {
  const uint64_t stamp = stamps ? transform().ChainStamp() : 0;
  if (size != Vec3(0)) return BoundsKey{stamp, this, center, size};
  if (BoxCollider* box = SizingBox()) return BoundsKey{stamp, box, box->center, box->size};
  return BoundsKey{stamp, nullptr};
}

const Bounds& Renderer::worldBounds(bool watched) const {
  BoundsKey key = BoundsStamp(!watched || !cachedKey_);
  // Takes over the cached stamp, since BoundsStamp left it 0; otherwise the keys would differ even
  // when the box stood still.
  if (watched && cachedKey_) key.stamp = cachedKey_->stamp;
  boundsChanged_ = key != cachedKey_;
  if (boundsChanged_) {
    cachedBounds_ = bounds();
    cachedKey_ = key;
  }
  return cachedBounds_;
}

Bounds Renderer::bounds() const {
  if (size == Vec3(0)) {
    if (BoxCollider* box = SizingBox()) return box->bounds();
    return {transform().position(), Vec3(0)};
  }
  Pose pose = WorldPose(transform());
  glm::mat3 m = glm::mat3_cast(pose.rotation);
  Vec3 half = glm::abs(size * pose.scale) * 0.5f;
  Vec3 extents(0);
  // Sums each rotated axis's reach along the world axes: a unit cube turned 45 degrees about y
  // gets x and z extents of 0.5 * 0.707 * 2, about 0.707, and keeps 0.5 in y.
  for (int i = 0; i < 3; ++i) extents += glm::abs(m[i]) * half[i];
  return {pose.Apply(center), extents};
}

}  // namespace engine
