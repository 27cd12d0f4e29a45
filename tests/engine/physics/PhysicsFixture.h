/*
 * Gives each physics test its own world and a shared journal of contact calls. Box and Ball return
 * the collider, so Body can put a RigidBody on the same object, and Probe ties a ContactProbe to
 * the journal. Steps advances the simulation, the probes append to the journal in the order they
 * are called, and Take empties it, so a test compares just what happened between two calls of
 * Take.
 */
#pragma once
// A small world with helpers to make boxes, spheres and bodies, and a probe
// behaviour that writes down the contact calls it receives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

class ContactProbe : public Behaviour {
  ENGINE_CLASS(ContactProbe, Behaviour)

 public:
  // Not owned. While it is null, Note writes nothing, but the two lists below still fill.
  std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  // Filled on enter but not on stay, and not cleared by Take.
  std::vector<Collision> collisions;
  std::vector<CapsuleHit> capsuleHits;

  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Note("CollisionEnter", *c.collider);
  }
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider); }
  // Kept out of the journal, so Take does not show capsule hits.
  void OnCapsuleHit(const CapsuleHit& hit) override { capsuleHits.push_back(hit); }

 private:
  void Note(const char* what, Collider& other) {
    // A probe labelled "zone" touched by the object "Ball" writes "zone.TriggerEnter(Ball)".
    if (journal) journal->push_back(label + "." + what + "(" + other.name() + ")");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() {
    Log::SetStderr(false);
    physics.queriesHitTriggers = true;
  }

  World world;
  // Must stay declared after world, which its initialiser uses.
  PhysicsWorld& physics = PhysicsWorld::Attach(world);
  std::vector<std::string> journal;

  /// Runs whole physics steps (one frame each).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  SceneObject* Object(const std::string& name, Vec3 position = Vec3(0)) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(position);
    return o;
  }
  BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size = Vec3(1)) {
    auto* box = Object(name, position)->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  SphereCollider* Ball(const std::string& name, Vec3 position, float radius = 0.5f) {
    auto* ball = Object(name, position)->AddComponent<SphereCollider>();
    ball->radius = radius;
    return ball;
  }
  // y is the height of the top face: the box is 1 thick, so its centre lies 0.5 lower.
  BoxCollider* Ground(float y = 0) { return Box("Ground", Vec3(0, y - 0.5f, 0), Vec3(100, 1, 100)); }
  template <class C>
  RigidBody* Body(C* collider, float mass = 1) {
    // The template keyword is needed because the collider's type depends on C.
    auto* body = collider->object().template AddComponent<RigidBody>();
    body->mass = mass;
    return body;
  }
  ContactProbe* Probe(SceneObject& o, const std::string& label) {
    auto* p = o.AddComponent<ContactProbe>();
    p->journal = &journal;
    p->label = label;
    return p;
  }
  /// The journal entries since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping leaves the journal itself in place, so the pointers held by probes stay valid.
    out.swap(journal);
    return out;
  }
};

}  // namespace engine::test
