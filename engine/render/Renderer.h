#pragma once
// Something drawn: for visibility, a box in the world. Components on its object
// get OnVisible when some enabled camera starts seeing it and OnInvisible when
// no camera does any more (see VisibilitySystem). Its look is a shared material
// from content, or its own copy once the game changes it.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class BoxCollider;

class Renderer : public Component {
  ENGINE_CLASS(Renderer, Component)

 public:
  ~Renderer() override;

  /// The drawn box in the object's local frame; a zero size takes the box
  /// collider on the object, or else the object's position alone.
  Vec3 center{0};
  Vec3 size{0};
  /// Shared look from content; null means plain white lit.
  std::shared_ptr<Material> sharedMaterial;

  /// The renderer's own material, copied from the shared one on first use, as
  /// the game changes colours and textures of single objects.
  Material& material();
  bool hasOwnMaterial() const { return static_cast<bool>(ownMaterial_); }
  /// The material drawing uses: the own copy if there is one, else the shared one.
  const Material* drawMaterial() const;

  bool enabled() const override { return enabled_; }
  /// Disabling a visible renderer makes it invisible (OnInvisible).
  void SetEnabled(bool on);
  /// Seen by a camera at the last render.
  bool isVisible() const { return visible_; }
  virtual Bounds bounds() const;
  /// bounds(), worked out again only once a transform they follow changed:
  /// visibility asks for every renderer every frame, and most stand still.
  /// `watched`: the caller hears of every move of the transforms followed
  /// (Transform::Watch), so only a change of the box itself is looked for.
  const Bounds& worldBounds(bool watched = false) const;
  /// A transform besides the object's own that the bounds follow, or null.
  virtual const Transform* followedTransform() const { return nullptr; }

 protected:
  /// What bounds() follow: the change stamp of the transforms they are read
  /// from, and the box they are made of (this renderer's or its box collider's).
  struct BoundsKey {
    uint64_t stamp = 0;
    const void* source = nullptr;
    Vec3 center{0}, size{0};
    friend bool operator==(const BoundsKey&, const BoundsKey&) = default;
  };
  /// ... without the stamps (left 0) unless `stamps`.
  virtual BoundsKey BoundsStamp(bool stamps) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VisibilitySystem;
  BoxCollider* SizingBox() const;
  bool enabled_ = true;
  bool visible_ = false;
  bool listed_ = false;
  std::shared_ptr<Material> ownMaterial_;
  // The collider a zero size stands for, once found; or, when there was none,
  // the object's count of added components at that search.
  mutable Ref<BoxCollider> box_;
  mutable std::optional<unsigned> noBoxSince_;
  // The last bounds worked out, and what they were worked out from.
  mutable Bounds cachedBounds_;
  mutable std::optional<BoundsKey> cachedKey_;
  mutable bool boundsChanged_ = true;  // at the last worldBounds()
  // Visibility's: frames the bounds stood still, and whether the renderer
  // waits in the grid of standing renderers (in which cell).
  int stillFrames_ = 0;
  bool settled_ = false;
  int64_t cell_ = 0;
  const Transform* watching_[2] = {nullptr, nullptr};  // told of their moves while in the grid
};

}  // namespace engine
