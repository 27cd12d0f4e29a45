#pragma once
// The renderer's quality presets and the switches the game's settings set.
// A preset is a whole renderer configuration: how far the scene is drawn (the
// far plane and a cap per render layer), the sun's shadow map (resolution,
// reach, hard or soft edges), multisample anti-aliasing, texture filtering
// and the distance fog that hides the draw distance. The presets are content
// (content/settings/quality.json); levels a file leaves out take the nearest
// lower level it has. The game picks the level and switches shadows; the
// render scale draws the 3D scene at a fraction of the window's size while
// the UI stays sharp at full size.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

template <>
struct EnumNames<ShadowQuality> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Disable", "HardOnly", "All"};
};

/// A preset; the defaults are the plain renderer (no shadows, no fog of its
/// own), what a run without the content file draws.
struct QualityPreset {
  std::string name = "Default";
  /// Nothing is drawn farther than this (it caps every camera's far plane).
  float drawDistance = 1000;
  /// Per render layer: nothing on it is drawn farther (0: no cap of its own).
  std::array<float, 32> layerCullDistances{};
  /// Side of the shadow map in texels; 0: this preset draws no shadows.
  int shadowResolution = 0;
  /// How far from the camera shadows fall.
  float shadowDistance = 80;
  /// Whether the shadow edges are softened (only when shadows are All).
  bool softShadows = false;
  /// Samples a pixel of the 3D scene (0 or 1: no anti-aliasing, else 2, 4, 8).
  int antiAliasing = 0;
  /// Texture filtering: anisotropy 1 to 16, and blending between mip levels.
  int anisotropicFiltering = 1;
  bool trilinear = true;
  /// How many point lights (street lamps) light the scene, nearest first (0 to 8).
  int pointLights = 0;
  /// Fog towards the horizon's colour over the last part of the draw
  /// distance, so that far things fade in rather than pop.
  bool distanceFog = false;
  float distanceFogStart = 0.7f;  ///< as a fraction of the draw distance
  /// Sun and ambient light worked out at the vertices rather than at every
  /// pixel (where no shadows or lamps fall): alike on flat faces, cheaper.
  bool vertexLighting = false;
};

class QualitySettings {
 public:
  static constexpr int kLevels = 9;

  /// Reads the presets; every bad entry is logged and left out. False when
  /// the file could not be read or had a bad entry (what was good stays).
  static bool LoadFile(const std::string& path);
  static bool LoadText(std::string_view text, const std::string& source);
  static const std::vector<std::string>& Errors();

  /// Chooses the preset in use; levels out of 0 to 8 are clamped.
  static void SetQualityLevel(int level);
  static int GetQualityLevel();
  /// The preset of the current level.
  static const QualityPreset& Current();
  static const QualityPreset& Preset(int level);
  /// Replaces the preset of one level (tests, tools).
  static void SetPreset(int level, QualityPreset preset);

  /// The shadows setting: off, hard only or hard and soft.
  static inline ShadowQuality shadows = ShadowQuality::HardOnly;
  /// Whether shadows are drawn: switched on and the preset has a shadow map.
  static bool ShadowsDrawn();

  /// The 3D scene's size as a fraction of the window's (0.25 to 1).
  static float renderScale();
  static void SetRenderScale(float scale);

  /// The defaults (one preset for every level, level 0, hard shadows, scale 1).
  static void Reset();
};

}  // namespace engine
