#pragma once
// The scene's light, fog and sky, shared by every camera. The game's
// day-night cycle drives them (ambient light, sky tint); content and the
// console may set them too.
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderer.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

template <>
struct EnumNames<FogMode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"None", "Linear", "Exponential", "ExponentialSquared"};
};

class World;

class RenderSettings {
 public:
  /// Light reaching every surface from all sides.
  static inline Color ambientLight{0.5f, 0.5f, 0.5f, 1};

  static inline bool fog = false;
  /// Linear, Exponential or ExponentialSquared (None switches fog off too).
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline Color fogColor{0.75f, 0.8f, 0.86f, 1};
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 50;
  static inline float fogEndDistance = 400;

  /// The sky material: when set, its "_Tint" colours the sky (the game tints
  /// it for day and night) and the colours below are not used.
  static inline std::shared_ptr<Material> skybox;
  static inline Color skyZenith{0.32f, 0.55f, 0.88f, 1};
  static inline Color skyHorizon{0.75f, 0.84f, 0.94f, 1};
  static inline Color skyGround{0.45f, 0.42f, 0.38f, 1};

  /// The sun; when unset, the brightest directional light of the world. With
  /// no light at all a default sun shines whose strength follows the ambient
  /// light, so that night falls with it.
  static inline Ref<Light> sun;

  /// Back to the defaults above.
  static void Reset();
  /// What the scene renderer needs, for a render of `world`.
  static SceneLighting Lighting(const World& world);
};

}  // namespace engine
