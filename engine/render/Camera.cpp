/*
 * Converts between pixels, viewport and world, and tests boxes against the view frustum. The
 * conversions share one view space, x right, y up and z forward, scaled by the tangent of half the
 * vertical field of view. Volume captures the frustum as planes, and the box tests run on that
 * copy. Enabled cameras are listed in their world's VisibilitySystem, which is also where main
 * searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

float ScreenW() { return static_cast<float>(Screen::width()); }
float ScreenH() { return static_cast<float>(Screen::height()); }

// Keeps a box if it reaches the inner side of the plane dot(n, p) + d >= 0.
bool Reaches(const Bounds& box, Vec3 n, float d) {
  // The second dot product is how far the box extends along n from its centre. With n = (0, 0, 1),
  // d = 0, centre z = -1 and half size 2, the sum is 1, so the box is kept. n need not be unit
  // length, as long as d is scaled with it.
  return glm::dot(n, box.center) + glm::dot(glm::abs(n), box.extents) + d >= 0;
}

}  // namespace

ENGINE_REGISTER(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("aspect", &Camera::aspect)
      .Field("cullDistanceMultiplier", &Camera::cullDistanceMultiplier)
      .Property("layerCullDistances", &Camera::LayerCullDistanceList, &Camera::SetLayerCullDistanceList);
}

// The system lists cameras by raw pointer, so none may remain there after destruction.
Camera::~Camera() {
  if (VisibilitySystem* v = VisibilitySystem::Of(world())) v->Remove(*this);
}

void Camera::OnEnable() { VisibilitySystem::Attach(world()).Add(*this); }

void Camera::OnDisable() {
  if (VisibilitySystem* v = VisibilitySystem::Of(world())) v->Remove(*this);
}

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  VisibilitySystem* v = VisibilitySystem::Of(World::Current());
  if (!v) return nullptr;
  for (Camera* c : v->cameras())
    if (c->isActiveAndEnabled() && c->CompareTag(tags::kMainCamera)) return c;
  return nullptr;
}

void Camera::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }
int Camera::screenWidth() { return Screen::width(); }
int Camera::screenHeight() { return Screen::height(); }

float Camera::Aspect() const { return aspect > 0 ? aspect : ScreenW() / ScreenH(); }

// With a far plane of 1000 and a multiplier of 1.5, a layer distance of 200 gives 300, while 800
// gives 1200, cut to 1000. A layer outside 0 to 31 gets the far plane.
float Camera::CullDistance(int layer) const {
  float d = layer >= 0 && layer < 32 ? layerCullDistances[static_cast<size_t>(layer)] : 0;
  return d > 0 ? std::min(d * cullDistanceMultiplier, farClipPlane) : farClipPlane;
}

// Pixels map to -1..1 across the screen: x = 1440 of 1920 gives 0.5. Because view has z = 1,
// scaling it by nearClipPlane puts the ray's origin on the near plane, not at the camera.
Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  float tanY = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  float nx = pixel.x / ScreenW() * 2 - 1;
  float ny = pixel.y / ScreenH() * 2 - 1;
  Vec3 view(nx * tanY * Aspect(), ny * tanY, 1);
  Quat r = transform().rotation();
  return {transform().position() + r * (view * nearClipPlane), glm::normalize(r * view)};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 v = glm::inverse(transform().rotation()) * (world - transform().position());
  float tanY = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  // Keeps the divisions below finite for a point level with the camera, and preserves the side it
  // is on. Points behind have negative z and mirrored x and y, so callers must check z.
  if (std::abs(v.z) < 1e-6f) v.z = v.z < 0 ? -1e-6f : 1e-6f;
  float nx = v.x / (v.z * tanY * Aspect());
  float ny = v.y / (v.z * tanY);
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 p = WorldToViewportPoint(world);
  return {p.x * ScreenW(), p.y * ScreenH(), p.z};
}

// Undoes WorldToScreenPoint: x and y grow with screen.z, which is depth along the view direction,
// not straight-line distance.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float tanY = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  float nx = screen.x / ScreenW() * 2 - 1;
  float ny = screen.y / ScreenH() * 2 - 1;
  Vec3 view(nx * tanY * Aspect() * screen.z, ny * tanY * screen.z, screen.z);
  return transform().position() + transform().rotation() * view;
}

bool Camera::Sees(const Bounds& box, int layer) const { return Volume().Sees(box, layer); }

// The planes are a snapshot and do not follow later movement, but cull distances are still read
// through the camera pointer, so the camera must outlive the volume.
ViewVolume Camera::Volume() const {
  ViewVolume v;
  v.camera = this;
  Vec3 pos = transform().position();
  Quat r = transform().rotation();
  Vec3 f = r * math::kForward, right = r * math::kRight, up = r * math::kUp;
  float tanY = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  float tanX = tanY * Aspect();
  v.forward = f;
  v.depth = glm::dot(f, pos);
  v.nearClip = nearClipPlane;
  // Side planes pass through the camera position.
  const Vec3 sides[4] = {right + f * tanX, -right + f * tanX, up + f * tanY, -up + f * tanY};
  // The normals point inwards and are not unit length. With tanX = 1, a point 3 ahead and 2 to the
  // left gives -2 + 3 = 1, inside; 4 to the left gives -1, outside.
  for (int i = 0; i < 4; ++i) {
    v.sides[i] = sides[i];
    v.sideOffsets[i] = -glm::dot(sides[i], pos);
  }
  return v;
}

bool ViewVolume::Sees(const Bounds& box, int layer) const { return SeesWithin(box, camera->CullDistance(layer)); }

// CullDistance never exceeds the far plane, so a box refused here would be refused on every layer.
bool ViewVolume::MaySee(const Bounds& box) const { return SeesWithin(box, camera->farClipPlane); }

// A box is dropped only when it lies wholly outside one plane, so one near a frustum corner may
// pass without being in view.
bool ViewVolume::SeesWithin(const Bounds& box, float distance) const {
  if (!Reaches(box, forward, -depth - nearClip)) return false;
  if (!Reaches(box, -forward, depth + distance)) return false;
  for (int i = 0; i < 4; ++i)
    if (!Reaches(box, sides[i], sideOffsets[i])) return false;
  return true;
}

std::vector<float> Camera::LayerCullDistanceList() const {
  return {layerCullDistances.begin(), layerCullDistances.end()};
}

void Camera::SetLayerCullDistanceList(const std::vector<float>& distances) {
  // Clearing first sends layers missing from a short list back to the far plane; entries past 32
  // are ignored.
  layerCullDistances.fill(0);
  std::copy_n(distances.begin(), std::min<size_t>(distances.size(), 32), layerCullDistances.begin());
}

}  // namespace engine
