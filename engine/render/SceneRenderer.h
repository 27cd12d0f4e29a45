#pragma once
// Draws the 3D scene with OpenGL 3.3: a gradient sky with the sun, lit
// meshes from a DrawList (instanced: items sharing mesh and texture go in one
// draw, so a town of thousands of boxes is cheap), see-through items, particle
// billboards and debug lines, with one directional sun, an ambient colour and
// fog. The sun casts shadows through a shadow map fitted round the part of
// the view nearest the camera; the quality (SceneQuality) sets its size and
// reach, the texture filtering and the fog that hides the draw distance.
//
// It works on plain data: the camera comes as matrices, the scene as a list,
// so whoever owns cameras and renderers decides what is drawn.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlMesh.h"
#include "engine/render/GlSceneShaders.h"
#include "engine/render/GlShader.h"
#include "engine/render/Primitives.h"

namespace engine {

/// The camera of one render. Engine conventions (y up, z forward, x right,
/// left-handed): `view` takes world points into the camera's space, in which
/// the camera looks along +z; `projection` takes those to GL clip space.
struct SceneView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};

  /// A perspective camera at `position` turned by `rotation`; fovY in degrees.
  static SceneView Perspective(Vec3 position, Quat rotation, float fovY, float aspect,
                               float nearPlane, float farPlane);
  /// An orthographic camera showing `halfHeight` world units above and below its centre.
  static SceneView Orthographic(Vec3 position, Quat rotation, float halfHeight, float aspect,
                                float nearPlane, float farPlane);
  Vec3 Position() const;
};

enum class FogMode { None, Linear, Exponential, ExponentialSquared };

/// A light shining all round from a point, fading out at its range.
struct ScenePointLight {
  Vec3 position{0};
  float range = 10;
  Color color{1, 1, 1, 1};
  float intensity = 1;
};

/// Light, fog and sky of the scene; the game drives them for day and night.
struct SceneLighting {
  static constexpr int kMaxPointLights = 8;
  Vec3 sunDirection = glm::normalize(Vec3(0.4f, -1.0f, 0.6f));  ///< the way the light travels
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 1.0f;
  Color ambient{0.35f, 0.37f, 0.42f, 1.0f};
  /// At most kMaxPointLights; more are left out.
  std::vector<ScenePointLight> pointLights;

  FogMode fog = FogMode::None;
  Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
  float fogStart = 50.0f;  ///< linear fog
  float fogEnd = 400.0f;
  float fogDensity = 0.01f;  ///< exponential fogs

  bool drawSky = true;  ///< false: the background is clearColor
  Color skyZenith{0.32f, 0.55f, 0.88f, 1.0f};
  Color skyHorizon{0.75f, 0.84f, 0.94f, 1.0f};
  Color skyGround{0.45f, 0.42f, 0.38f, 1.0f};
  float sunDisc = 1.0f;  ///< brightness of the sun drawn in the sky
  Color clearColor{0, 0, 0, 1};
};

/// What a quality preset asks of the scene renderer.
struct SceneQuality {
  int shadowResolution = 0;  ///< side of the shadow map; 0: no shadows
  float shadowDistance = 80;
  bool softShadows = false;
  float distanceFogStart = 0;  ///< fog towards the horizon from here ...
  float distanceFogEnd = 0;    ///< ... to here; 0: none
  /// Sun and ambient light at the vertices where no shadows or lamps fall:
  /// the same on flat faces, cheaper on every pixel.
  bool vertexLighting = false;
};

class SceneRenderer {
 public:
  /// Needs a current GL context (and must be destroyed while it is current).
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Whether every shader built (false means nothing will be drawn).
  bool Valid() const;

  /// Uploads a mesh and gives the id draw items use for it.
  MeshId AddMesh(const MeshData& mesh);
  static MeshId PrimitiveMesh(Primitive primitive) { return static_cast<MeshId>(primitive); }

  /// Draws one frame into `framebuffer` (0: the window), clearing it first.
  void Render(const SceneView& view, const SceneLighting& lighting, const DrawList& list,
              unsigned framebuffer, int width, int height);

  /// The quality of the frames from now on.
  void SetQuality(const SceneQuality& quality) { quality_ = quality; }
  const SceneQuality& Quality() const { return quality_; }

  /// Off: each item is its own draw call (for comparing and for debugging).
  void SetInstancing(bool on) { instancing_ = on; }

  /// The lit-mesh program of `options`, compiled on first use; whether it works.
  bool PrepareMeshShader(const scene_shaders::MeshShaderOptions& options) { return MeshShader(options) != nullptr; }

  struct Stats {
    int drawCalls = 0;
    int items = 0;
    int shadowCasters = 0;  ///< instances drawn into the shadow map
    int shadowDrawCalls = 0;
  };
  const Stats& LastStats() const { return stats_; }

 private:
  struct Run {
    MeshId mesh;
    TextureId texture;
    int first;
    int count;
  };
  void DrawSky(const SceneView& view, const SceneLighting& lighting);
  /// The sun's view and projection round the camera's view up to `reach`
  /// (SceneRendererShadows.cpp, with the three below).
  static Mat4 ShadowFit(const SceneView& view, Vec3 sunDirection, float reach, int texels);
  /// Draws the casters' depth as the sun sees them (lightViewProjection_).
  bool DrawShadowMap();
  /// The opaque items inside the sun's view, as runs of their own (casters_).
  void AddCasters(const std::vector<DrawItem>& items, const Mat4& light);
  void PrepareShadowMap(int size);
  /// Sorts the items into runs (opaque_, seeThrough_) and uploads their instances.
  /// With `light`, the shadow casters too.
  void PrepareItems(const DrawList& list, Vec3 eye, const Mat4* light);
  /// The lit meshes (SceneRendererMeshes.cpp, with the three below).
  void DrawRuns(const SceneView& view, const SceneLighting& lighting, const std::vector<Run>& runs,
                bool seeThrough);
  /// The program of `options`, built on first use; null when it does not build.
  GlShader* MeshShader(const scene_shaders::MeshShaderOptions& options);
  /// The options of this frame's lit meshes, but for the texture.
  scene_shaders::MeshShaderOptions FrameMeshOptions(const SceneLighting& lighting) const;
  void SetMeshUniforms(GlShader& shader, const SceneView& view, const SceneLighting& lighting);
  void DrawBillboards(const SceneView& view, const SceneLighting& lighting, const DrawList& list);
  void DrawLines(const SceneView& view, const DrawList& list);
  void SetFog(GlShader& shader, const SceneLighting& lighting) const;
  void SetPointLights(GlShader& shader, const SceneLighting& lighting);

  std::array<std::unique_ptr<GlShader>, scene_shaders::MeshShaderOptions::kCount> meshShaders_;
  std::array<bool, scene_shaders::MeshShaderOptions::kCount> meshShaderFailed_{};
  GlShader skyShader_;
  GlShader billboardShader_;
  GlShader lineShader_;
  GlShader shadowShader_;
  SceneQuality quality_;
  unsigned shadowFramebuffer_ = 0;
  unsigned shadowTexture_ = 0;
  int shadowSize_ = 0;
  bool shadowsDrawn_ = false;
  Mat4 lightViewProjection_{1.0f};

  std::vector<std::unique_ptr<GlMesh>> meshes_;
  unsigned instanceBuffer_ = 0;
  unsigned emptyArray_ = 0;  // the sky needs a vertex array but no data
  unsigned billboardArray_ = 0;
  unsigned billboardBuffer_ = 0;
  unsigned lineArray_ = 0;
  unsigned lineBuffer_ = 0;
  bool instancing_ = true;
  Stats stats_;
  std::vector<GlInstance> instances_;
  std::vector<int> order_;
  std::vector<float> depth_;  // of each item from the eye
  std::vector<int> shadowOnly_;  // items that only cast shadows
  std::vector<Run> opaque_;
  std::vector<Run> seeThrough_;
  std::vector<Run> casters_;
};

}  // namespace engine
