/*
 * Draws the navigation mesh and the active colliders around a viewpoint as coloured lines in a
 * DrawList. Collect runs both passes with the same eye and reach. Mesh segments come from a copy
 * held between calls and renewed at intervals, while colliders are read from the world on every
 * call. The on/off switch is one flag shared by all views; Collect does not consult it, so that is
 * left to the caller.
 */
#include "engine/render/DebugView.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

bool debugOn = false;

constexpr int64_t kNavRefreshFrames = 30;  // the mesh changes only as scenes load
constexpr float kNavLift = 0.05f;          // above the ground it lies on
const Color kNavEdge{0.2f, 0.6f, 1.0f, 0.6f};
const Color kNavBoundary{0.3f, 0.9f, 1.0f, 1.0f};
const Color kSolid{0.2f, 1.0f, 0.3f, 1.0f};
const Color kTrigger{1.0f, 0.9f, 0.2f, 1.0f};
const Color kMover{0.2f, 1.0f, 1.0f, 1.0f};

// Compares squared lengths to avoid a square root; a point exactly at `reach` counts as near.
bool Near(Vec3 a, Vec3 eye, float reach) {
  const Vec3 d = a - eye;
  return glm::dot(d, d) <= reach * reach;
}

void AddCapsule(const PlacedShape& shape, Color color, DrawList& list) {
  // desc.axis is an index from 0 to 2 for the capsule's local long axis, and halfLength runs from
  // its middle to the centre of each end sphere.
  Vec3 axis(0);
  axis[shape.desc.axis] = shape.desc.halfLength;
  const Vec3 up = shape.rotation * axis;
  const Vec3 a = shape.position + up, b = shape.position - up;
  list.AddWireSphere(a, shape.desc.radius, color, 12);
  list.AddWireSphere(b, shape.desc.radius, color, 12);
  // The two remaining axes, wrapping round: for axis 1 they are 2 and 0.
  const int side = (shape.desc.axis + 1) % 3, other = (shape.desc.axis + 2) % 3;
  for (int i = 0; i < 4; ++i) {
    Vec3 offset(0);
    // The four passes give plus and minus the radius along `side`, then along `other`, so the
    // lines joining the spheres lie a quarter turn apart.
    offset[i < 2 ? side : other] = (i % 2 == 0 ? 1.0f : -1.0f) * shape.desc.radius;
    const Vec3 o = shape.rotation * offset;
    list.AddLine(a + o, b + o, color);
  }
}

}  // namespace

bool DebugView::enabled() { return debugOn; }

void DebugView::SetEnabled(bool on) {
  // Logs only on a real change, so it has to run before the flag is overwritten.
  if (on != debugOn) Log::Info("debug view ", on ? "on" : "off");
  debugOn = on;
}

void DebugView::Collect(const World& world, Vec3 eye, float reach, DrawList& list) {
  // Set on the list itself, so it stays on after this call.
  list.linesOnTop = true;
  AddNavMesh(world, eye, reach, list);
  AddColliders(world, eye, reach, list);
}

void DebugView::AddNavMesh(const World& world, Vec3 eye, float reach, DrawList& list) {
  const NavMeshSystem* nav = NavMeshSystem::Find(world);
  if (!nav) return;
  const int64_t frame = world.clock().frameCount;
  // A negative navFrame_ means no copy has been taken. A copy from frame 100 serves until frame
  // 129 and is renewed at 130. The last test catches a frame count that went backwards, which
  // would otherwise keep an old copy in use until the count caught up.
  if (navFrame_ < 0 || frame - navFrame_ >= kNavRefreshFrames || frame < navFrame_) {
    nav_ = nav->DebugView();
    navFrame_ = frame;
  }
  const Vec3 lift(0, kNavLift, 0);
  for (const NavDebugMesh::Segment& s : nav_.segments) {
    // One end within reach is enough to draw the whole segment.
    if (!Near(s.a, eye, reach) && !Near(s.b, eye, reach)) continue;
    list.AddLine(s.a + lift, s.b + lift, s.boundary ? kNavBoundary : kNavEdge);
  }
}

void DebugView::AddColliders(const World& world, Vec3 eye, float reach, DrawList& list) {
  for (const SceneObject* object : world.AllObjects()) {
    // Prototypes and inactive objects are skipped, since their colliders are not part of the
    // running scene.
    if (object->isPrototype() || !object->activeInHierarchy()) continue;
    for (const Collider* collider : object->GetComponents<Collider>()) {
      if (!collider->enabled()) continue;
      const PlacedShape shape = collider->Placed();
      // Reach is measured to the shape's position, not to its nearest surface.
      if (!Near(shape.position, eye, reach)) continue;
      const bool mover = dynamic_cast<const CapsuleMover*>(collider) != nullptr;
      // The mover test comes first, so a CapsuleMover keeps its own colour even when it is a
      // trigger.
      const Color color = mover ? kMover : collider->isTrigger ? kTrigger : kSolid;
      switch (shape.desc.kind) {
        case ShapeKind::Box:
          list.AddWireBox(shape.position, shape.desc.halfExtents, shape.rotation, color);
          break;
        case ShapeKind::Sphere: list.AddWireSphere(shape.position, shape.desc.radius, color, 16); break;
        case ShapeKind::Capsule: AddCapsule(shape, color, list); break;
      }
    }
  }
}

}  // namespace engine
