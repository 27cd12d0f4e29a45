/*
 * Forwards the static physics calls to the PhysicsWorld of the current world, looked up on each
 * call so that a change of world takes effect at once. Gravity and the trigger setting are also
 * offered to the console, whose accessors test for a current world first; the plain calls do not.
 */
#include "engine/physics/Physics.h"

#include "engine/console/ConsoleTarget.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld& Current() { return PhysicsWorld::Attach(World::Current()); }

// The console reads and writes gravity like a field ("set Physics.gravity 0 -2 0").
void RegisterConsoleTarget() {
  // Without a world a read gives an empty Value, and a write fails with a message.
  ConsoleTarget::Register("Physics")
      .Field(
          "gravity", [] { return World::HasCurrent() ? Value(Physics::gravity()) : Value(); },
          [](const Value& v, std::string& error) {
            Vec3 g;
            // Conversion comes first, so an unsuitable value is refused with the codec's error
            // before any world is touched.
            if (!FieldCodec<Vec3>::FromValue(v, g, error)) return false;
            // The comma expression stores the message and then returns false to signal failure.
            if (!World::HasCurrent()) return error = "no world", false;
            Physics::SetGravity(g);
            return true;
          })
      .Field(
          "queriesHitTriggers", [] { return World::HasCurrent() ? Value(Physics::queriesHitTriggers()) : Value(); },
          [](const Value& v, std::string& error) {
            bool on;
            if (!FieldCodec<bool>::FromValue(v, on, error)) return false;
            if (!World::HasCurrent()) return error = "no world", false;
            Physics::SetQueriesHitTriggers(on);
            return true;
          });
}

// The comma operator lets a void call initialize a constant, so registration happens during static
// initialization. ConsoleTarget::Register must therefore work before main begins.
[[maybe_unused]] const bool consoleRegistered = (RegisterConsoleTarget(), true);

}  // namespace

Vec3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(Vec3 gravity) { Current().SetGravity(gravity); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }
bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { Current().queriesHitTriggers = on; }

std::optional<RaycastHit> Physics::RayCast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                           QueryTriggers triggers) {
  return Current().RayCast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RayCastAll(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                            QueryTriggers triggers) {
  return Current().RayCastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::LineCast(Vec3 from, Vec3 to, unsigned layerMask, QueryTriggers triggers) {
  return Current().LineCast(from, to, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, unsigned layerMask,
                                              QueryTriggers triggers) {
  return Current().OverlapSphere(centre, radius, layerMask, triggers);
}

void Physics::SyncTransforms() { Current().SyncTransforms(); }

}  // namespace engine
