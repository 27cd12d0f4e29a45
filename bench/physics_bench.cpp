// The physics layer against Bullet alone, on the same work: 1,000 bodies
// settling on a ground plane, then 10,000 ray casts and 1,000 sphere overlaps
// in a town of 5,000 static boxes. Each case runs once through the engine's
// layer (components, transforms, contact calls) and once on a bare Bullet
// world set up the same way; it prints the time per operation of both and
// their ratio. The goal is a ratio of at most 1.10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// The labels in the results spell out the body, ray and overlap counts as text, so a change to one
// of these counts needs the same change in its label.
constexpr int kBodies = 1000;
// At kStep of 0.02 s, 300 steps simulate 6 s of falling and settling.
constexpr int kSettleSteps = 300;
constexpr int kTownBoxes = 5000;
constexpr int kRays = 10000;
constexpr int kOverlaps = 1000;
constexpr float kStep = 0.02f;
constexpr float kTown = 500;

// ---- what both sides build ---------------------------------------------------

struct Piece {
  // The centre of the piece, for boxes and spheres alike.
  Vec3 position;
  Vec3 size;    // a box, or a sphere of diameter size.x
  bool sphere;
};

// Stacks the bodies in ten layers of 10 x 10, 1.5 m apart. Body 237 gets x = 7, z = 3 and y = 2,
// so it starts near (10.5, 4, 4.5). The jitter can bring two neighbours' centres no closer than
// 1.1 m, and no side is longer than 1 m, so nothing overlaps at the start. The fixed seed gives
// the same pile on each run.
std::vector<Piece> Bodies() {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> jitter(-0.2f, 0.2f), side(0.4f, 1.0f);
  std::vector<Piece> out;
  for (int i = 0; i < kBodies; ++i) {
    int x = i % 10, z = (i / 10) % 10, y = i / 100;
    Vec3 p(static_cast<float>(x) * 1.5f + jitter(random), 1 + static_cast<float>(y) * 1.5f,
           static_cast<float>(z) * 1.5f + jitter(random));
    float s = side(random);
    // Every third body is a sphere. It takes its diameter from the first side alone, but its
    // height is still drawn and counts in the mass on both sides.
    out.push_back({p, Vec3(s, side(random), s), i % 3 == 0});
  }
  return out;
}

std::vector<Piece> Town() {
  std::mt19937 random(5678);
  std::uniform_real_distribution<float> at(0, kTown), width(2, 20), height(3, 30);
  std::vector<Piece> out;
  for (int i = 0; i < kTownBoxes; ++i) {
    Vec3 size(width(random), height(random), width(random));
    // Half the height as the centre puts the foot of each box at y = 0, the top of the ground.
    // Positions are drawn freely, so boxes may run into each other.
    out.push_back({Vec3(at(random), size.y / 2, at(random)), size, false});
  }
  return out;
}

struct Ray {
  Vec3 from, to;
};

std::vector<Ray> Rays() {
  std::mt19937 random(91011);
  std::uniform_real_distribution<float> at(0, kTown), up(1.5f, 40), turn(-1, 1);
  std::vector<Ray> out;
  for (int i = 0; i < kRays; ++i) {
    Vec3 from(at(random), up(random), at(random));
    // The small offset keeps three draws of zero from giving normalize a vector without length.
    // Scaling the vertical part by 0.3 flattens the rays, so that they tend to cross the town
    // instead of leaving it upwards.
    Vec3 dir = glm::normalize(Vec3(turn(random), turn(random) * 0.3f, turn(random)) + Vec3(1e-3f));
    out.push_back({from, from + dir * 200.0f});
  }
  return out;
}

std::vector<Vec3> Centres() {
  std::mt19937 random(121314);
  std::uniform_real_distribution<float> at(0, kTown), up(0, 10);
  std::vector<Vec3> out;
  // Centres lie no higher than 10 m and the query radius is 10, so each sphere reaches at least
  // the ground box.
  for (int i = 0; i < kOverlaps; ++i) out.push_back(Vec3(at(random), up(random), at(random)));
  return out;
}

template <class F>
double Seconds(F&& work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs both sides in alternating slices, so that both meet the same machine load.
template <class A, class B>
std::pair<double, double> Alternate(int count, int slice, A&& ours, B&& bare) {
  // Both totals are in seconds for the whole count; the callers divide them by the number of
  // operations.
  double a = 0, b = 0;
  // The slice must be above zero or the loop never ends. With 10,000 rays and a slice of 500 each
  // side gets 20 turns, and both see the same indices. The clock is read around a whole slice, so
  // a long slice spreads its cost over many operations.
  for (int begin = 0; begin < count; begin += slice) {
    int end = std::min(count, begin + slice);
    a += Seconds([&] {
      for (int i = begin; i < end; ++i) ours(i);
    });
    b += Seconds([&] {
      for (int i = begin; i < end; ++i) bare(i);
    });
  }
  return {a, b};
}

// ---- the engine's layer -----------------------------------------------------------

struct Ours {
  World world;
  // Has to stay below the world, because members are initialised in the order they are declared.
  PhysicsWorld& physics = PhysicsWorld::Attach(world);

  // A piece without a rigid body is static scenery, the counterpart of Bare::AddStatic. Sizes,
  // shapes and the mass formula must match those in Bare, or the two sides no longer do the same
  // work.
  void Add(const Piece& p, bool body) {
    SceneObject* o = world.CreateObject(body ? "body" : "box");
    o->transform().SetPosition(p.position);
    if (p.sphere) {
      o->AddComponent<SphereCollider>()->radius = p.size.x / 2;
    } else {
      o->AddComponent<BoxCollider>()->size = p.size;
    }
    if (body) o->AddComponent<RigidBody>()->mass = p.size.x * p.size.y * p.size.z * 100;
  }
};

// ---- Bullet alone, set up as the layer sets it up -----------------------------------

struct Bare {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Keeps pointers to the four parts above, so they are declared first and outlive it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Bullet's objects point at their shapes without owning them. Declared before the objects, the
  // shapes are destroyed after them.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  Bare() { world.setGravity(btVector3(0, -9.81f, 0)); }
  ~Bare() {
    // The objects are destroyed before the world, being declared after it, so they are taken out
    // here while both still exist.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  // Makes a new shape for each piece and keeps it; the caller only borrows the pointer.
  btCollisionShape* Shape(const Piece& p) {
    if (p.sphere) shapes.push_back(std::make_unique<btSphereShape>(p.size.x / 2));
    else shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) / 2));
    return shapes.back().get();
  }
  void AddStatic(const Piece& p) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(Shape(p));
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setFriction(0.6f);
    o->forceActivationState(ISLAND_SLEEPING);
    // The mask leaves out other static objects, so the thousands of town boxes form no pairs among
    // themselves. Ray and contact tests use the default group and still find them.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
  }
  void AddBody(const Piece& p) {
    btCollisionShape* shape = Shape(p);
    float mass = p.size.x * p.size.y * p.size.z * 100;
    btVector3 inertia;
    // Without the inertia worked out from shape and mass, the body would not turn when hit.
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = info.m_angularSleepingThreshold = 0.2f;
    // Bullet multiplies the spin by (1 - damping) to the power of the step length. This value,
    // about 0.0488, turns that into exactly 1 - 0.05 * 0.02 = 0.999 per step.
    info.m_angularDamping = 1 - std::pow(1 - 0.05f * kStep, 1 / kStep);
    // No motion state is passed, so the starting place has to come from here.
    info.m_startWorldTransform.setOrigin(btVector3(p.position.x, p.position.y, p.position.z));
    auto body = std::make_unique<btRigidBody>(info);
    world.addRigidBody(body.get());
    objects.push_back(std::move(body));
  }
};

// ---- the cases ----------------------------------------------------------------------

struct Result {
  const char* name;
  // Must be "ms" or "us": Print picks its scale from the first letter.
  const char* unit;
  double ours, bare;  // seconds per operation
  std::string note = "";
};

Result Settle() {
  Piece ground{Vec3(7, -0.5f, 7), Vec3(200, 1, 200), false};
  std::vector<Piece> bodies = Bodies();
  Ours ours;
  ours.Add(ground, false);
  for (const Piece& p : bodies) ours.Add(p, true);
  // Called before the clock starts, so its work on the new objects stays out of the first measured
  // step.
  ours.physics.SyncTransforms();
  Bare bare;
  bare.AddStatic(ground);
  for (const Piece& p : bodies) bare.AddBody(p);
  // A slice of one step keeps both piles at the same stage of settling. Zero substeps make Bullet
  // take a single step of exactly kStep, with no time carried over or interpolated.
  auto [a, b] = Alternate(
      kSettleSteps, 1, [&](int) { ours.world.Frame(kStep); },
      [&](int) { bare.world.stepSimulation(kStep, 0, kStep); });
  return {"1000 bodies settling, per step", "ms", a / kSettleSteps, b / kSettleSteps};
}

// Built once and shared by the ray and overlap cases, which only query it and never step either
// world.
struct Towns {
  Ours ours;
  Bare bare;
  Towns() {
    Piece ground{Vec3(kTown / 2, -0.5f, kTown / 2), Vec3(kTown, 1, kTown), false};
    ours.Add(ground, false);
    bare.AddStatic(ground);
    for (const Piece& p : Town()) {
      ours.Add(p, false);
      bare.AddStatic(p);
    }
    ours.physics.SyncTransforms();
  }
};

Result RayCasts(Towns& t) {
  std::vector<Ray> rays = Rays();
  // The hit counts go into the note, to show whether both sides found the same.
  int hitsA = 0, hitsB = 0;
  auto [a, b] = Alternate(
      kRays, 500,
      [&](int i) {
        auto hit = t.ours.physics.LineCast(rays[i].from, rays[i].to, kAllLayers, QueryTriggers::Ignore);
        hitsA += hit.has_value();
        benchmark::DoNotOptimize(hit);
      },
      [&](int i) {
        const Ray& r = rays[i];
        btVector3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
        // The callback remembers the nearest hit so far, so each ray needs a fresh one.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        t.bare.world.rayTest(from, to, callback);
        hitsB += callback.hasHit();
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
      });
  return {"10000 ray casts in the town, per ray", "us", a / kRays, b / kRays,
          "rays that hit: ours " + std::to_string(hitsA) + ", Bullet " + std::to_string(hitsB)};
}

Result Overlaps(Towns& t) {
  std::vector<Vec3> centres = Centres();
  constexpr float kRadius = 10;
  size_t foundA = 0, foundB = 0;
  btSphereShape sphere(kRadius);
  // The probe is never added to the world; contactTest accepts a loose object, which is only moved
  // from query to query.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  struct Collect : btCollisionWorld::ContactResultCallback {
    // A set, because one box can report several contact points and must count once.
    std::set<const btCollisionObject*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
      // Bullet also reports points that are close but still apart; a positive distance means no
      // touch.
      if (cp.getDistance() <= 0) found.insert(other->getCollisionObject());
      return 0;
    }
  };
  auto [a, b] = Alternate(
      kOverlaps, 50,
      [&](int i) {
        foundA += t.ours.physics.OverlapSphere(centres[i], kRadius, kAllLayers, QueryTriggers::Ignore).size();
      },
      [&](int i) {
        Vec3 c = centres[i];
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        Collect collect;
        t.bare.world.contactTest(&probe, collect);
        foundB += collect.found.size();
      });
  // Bullet's contact test misses boxes grazed at their corners, which its
  // collision margin rounds off; the layer tests the exact shapes.
  return {"1000 sphere overlaps (radius 10), per query", "us", a / kOverlaps, b / kOverlaps,
          "colliders found: ours " + std::to_string(foundA) + ", Bullet's contact test " + std::to_string(foundB)};
}

void Print(const Result& r) {
  // Seconds become milliseconds or microseconds: 0.0042 s with "ms" prints as 4.200.
  double scale = r.unit[0] == 'm' ? 1e3 : 1e6;
  std::printf("%-46s ours %9.3f %s   bullet %9.3f %s   ratio %.2f\n", r.name, r.ours * scale, r.unit,
              r.bare * scale, r.unit, r.ours / r.bare);
  if (!r.note.empty()) std::printf("  (%s)\n", r.note.c_str());
}

}  // namespace

int main() {
  Log::SetStderr(false);
  std::printf("physics layer against Bullet alone\n");
  // The settling worlds are gone before the town is built, so the cases don't share memory or
  // load.
  Print(Settle());
  Towns towns;
  Print(RayCasts(towns));
  Print(Overlaps(towns));
  return 0;
}
