#pragma once
// A light in the scene. The renderer lights the town with one directional
// light, the sun: RenderSettings::sun when set, else the brightest enabled
// directional light of the world. It shines along its object's forward axis.
// Point and spot lights are kept for content and the game to switch on and
// off; the renderer does not draw their light.
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class World;

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Directional", "Point", "Spot"};
};

class Light : public Behaviour {
  ENGINE_CLASS(Light, Behaviour)

 public:
  ~Light() override;

  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1;
  /// Reach of point and spot lights.
  float range = 10;

  /// The way the light travels (the object's forward axis).
  Vec3 direction() const;
  /// The brightest enabled directional light on an active object of `world`, or null.
  static Light* Brightest(const World& world);
  /// Up to `count` enabled point and spot lights of `world` whose light
  /// reaches within `reach` of `eye`, nearest first.
  static std::vector<const Light*> Nearest(const World& world, Vec3 eye, int count, float reach);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unlist();
};

}  // namespace engine
