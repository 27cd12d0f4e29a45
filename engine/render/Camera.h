#pragma once
// A camera, as far as geometry goes: its view frustum, per-layer cull
// distances and the conversions between the screen and the world. Screen
// positions are pixels from the bottom-left corner, y up, on the screen of
// engine/ui/Screen.h (set by the window, or by hand when headless).
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace engine {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  ///< normalised
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera;

/// A camera's frustum taken once, for testing many boxes against it.
struct ViewVolume {
  const Camera* camera = nullptr;
  Vec3 forward{0, 0, 1};
  float depth = 0;  // of the camera along forward
  Vec3 sides[4];
  float sideOffsets[4] = {};
  float nearClip = 0;
  /// Whether a box on `layer` is inside the frustum and within the layer's distance.
  bool Sees(const Bounds& box, int layer) const;
  /// Whether a box on some layer may be seen (within the far clip plane).
  bool MaySee(const Bounds& box) const;
  /// The frustum where the camera stands now.
  ViewVolume Volume() const;

 private:
  bool SeesWithin(const Bounds& box, float distance) const;
};

class Camera : public Behaviour {
  ENGINE_CLASS(Camera, Behaviour)

 public:
  ~Camera() override;

  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// Width over height; 0 follows the screen.
  float aspect = 0;
  /// How far each layer is drawn; 0 draws it to the far plane.
  std::array<float, 32> layerCullDistances{};
  /// Scales every non-zero layer cull distance.
  float cullDistanceMultiplier = 1;

  /// The enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  /// The same as Screen::SetSize.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  float Aspect() const;
  /// How far things on `layer` are drawn.
  float CullDistance(int layer) const;

  Ray ScreenPointToRay(Vec2 pixel) const;
  /// Pixel position (x, y) and distance in front of the camera (z).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Viewport position: (0, 0) bottom-left to (1, 1) top-right, z distance in front.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// The world point at a pixel, `screen.z` in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// Whether a box on `layer` is inside the frustum and within the layer's distance.
  bool Sees(const Bounds& box, int layer) const;
  /// Whether a box on some layer may be seen (within the far clip plane).
  bool MaySee(const Bounds& box) const;
  /// The frustum where the camera stands now.
  ViewVolume Volume() const;

  std::vector<float> LayerCullDistanceList() const;
  void SetLayerCullDistanceList(const std::vector<float>& distances);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
