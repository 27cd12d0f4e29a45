/*
 * Ties colliders, bodies and joints of one world to their Bullet counterparts through slots that
 * this class owns and the components point back to. Join makes a slot and queues work, and Leave
 * undoes the links before destroying it. Changes gather in pending_ and in the bodies' dirty flags
 * until ResolvePending applies them, colliders first and then bodies. Anything taken out of Bullet
 * must go before the shape or body it refers to is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/EngineStats.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerFilter.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

std::vector<PhysicsWorld*>& Registry() {
  static std::vector<PhysicsWorld*> all;
  return all;
}

// Holds a world's physics on a hidden original, so that it ends with the world.
class PhysicsHost final : public Component {
 public:
  std::unique_ptr<PhysicsWorld> physics;
};

template <class Slot>
void SwapRemove(std::vector<std::unique_ptr<Slot>>& list, Slot& slot) {
  // Removal takes constant time but does not keep order: taking slot 1 out of four moves slot 3
  // into its place and sets its index to 1. The slot is destroyed here, so callers clear the
  // component's slot_ first and must not use the reference afterwards.
  size_t i = slot.index;
  if (i != list.size() - 1) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace

PhysicsWorld& PhysicsWorld::Attach(World& world) {
  if (PhysicsWorld* existing = Of(world)) return *existing;
  SceneObject* holder = world.CreatePrototype("PhysicsWorld");
  auto* host = holder->AddComponent<PhysicsHost>();
  // The constructor is private, so std::make_unique could not call it.
  host->physics.reset(new PhysicsWorld(world));
  return *host->physics;
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
  for (PhysicsWorld* p : Registry())
    if (&p->world_ == &world) return p;
  return nullptr;
}

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      filter_(std::make_unique<LayerFilter>()),
      bullet_(std::make_unique<BulletParts>()),
      contacts_(std::make_unique<ContactTracker>()) {
  // Bullet keeps these as raw pointers, so the filter and its budget must stay alive while the
  // pair cache can still call them.
  bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  bullet_->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&filter_->budget());
  bullet_->world.setGravity(bt::ToBt(gravity_));
  Registry().push_back(this);
  world_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveSystem(this);
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  btDiscreteDynamicsWorld& w = bullet_->world;
  // Constraints refer to rigid bodies, so they leave Bullet before the bodies do. Clearing each
  // slot_ makes a later Leave on a component that outlives this world return at once.
  for (auto& j : joints_) {
    if (j->constraint) w.removeConstraint(j->constraint.get());
    j->joint.slot_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->object) w.removeCollisionObject(c->object.get());
    c->collider.slot_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body && b->body->isInWorld()) w.removeRigidBody(b->body.get());
    b->component.slot_ = nullptr;
  }
  joints_.clear();
  colliders_.clear();
  // Takes back what each Join(RigidBody&) added, so the size has to be read before the list is
  // cleared.
  LiveCounts::bodies -= static_cast<int>(bodies_.size());
  bodies_.clear();
  bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
  bullet_->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bullet_->world; }

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  bullet_->world.setGravity(bt::ToBt(g));
  for (auto& b : bodies_)
    if (b->body && !b->kinematic && b->gravity) b->body->setGravity(bt::ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Without a change in the matrix, no collider has to be taken out and added again.
  if (filter_->Ignored(a, b) == ignore) return;
  filter_->Ignore(a, b, ignore);
  // Existing pairs were made under the old matrix: let Bullet pair those layers anew.
  for (auto& c : colliders_)
    if (c->layer == a || c->layer == b) MarkPending(*c);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return filter_->Ignored(a, b); }

// ---- membership -------------------------------------------------------------

void PhysicsWorld::Join(Collider& c) {
  if (c.slot_) return;
  auto slot = std::make_unique<ColliderSlot>(*this, c);
  slot->index = colliders_.size();
  c.slot_ = slot.get();
  colliders_.push_back(std::move(slot));
  MarkPending(*c.slot_);
}

void PhysicsWorld::Leave(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  contacts_->Forget(c);
  // The queue holds raw pointers, so a slot still waiting there would dangle once it is destroyed
  // below.
  if (s->pending) pending_.erase(std::remove(pending_.begin(), pending_.end(), s), pending_.end());
  DetachFromBody(*s);
  RemoveStandalone(*s);
  c.slot_ = nullptr;
  SwapRemove(colliders_, *s);
}

void PhysicsWorld::Join(RigidBody& b) {
  if (b.slot_) return;
  auto slot = std::make_unique<BodySlot>(*this, b);
  slot->index = bodies_.size();
  // Ids start at 1 because LayerFilter reads 0 as "belongs to no body".
  slot->ownerId = nextOwnerId_++;
  b.slot_ = slot.get();
  bodiesDirty_ = true;
  bodies_.push_back(std::move(slot));
  ++LiveCounts::bodies;
  // Colliders below may now belong to this body.
  for (Collider* c : b.object().GetComponentsInChildren<Collider>())
    if (c->slot_) MarkPending(*c->slot_);
  for (auto& j : joints_) j->dirty = true;
}

void PhysicsWorld::Leave(RigidBody& b) {
  BodySlot* s = b.slot_;
  if (!s) return;
  // This has to come before Invalidate: the touching bodies are found through contact manifolds,
  // which go when the body leaves Bullet.
  if (s->body && s->body->isInWorld()) WakeTouching(*s->body);
  Invalidate(*s);
  // Its colliders fall back to a body further up, or become static.
  for (ColliderSlot* c : s->solids) {
    // Clearing the link by hand leaves the list intact while it is walked. It also makes the later
    // DetachFromBody return early instead of reaching for this body's slot, which is gone by then.
    c->body = nullptr;
    c->childIndex = -1;
    MarkPending(*c);
  }
  for (ColliderSlot* c : s->triggers) {
    c->body = nullptr;
    MarkPending(*c);
  }
  // Walks a copy, because SetBodies edits the body's own list of joints. Only the side that was
  // this body becomes null; the other keeps its body.
  for (JointSlot* j : std::vector<JointSlot*>(s->joints))
    j->SetBodies(j->a == s ? nullptr : j->a, j->b == s ? nullptr : j->b);
  b.slot_ = nullptr;
  SwapRemove(bodies_, *s);
  --LiveCounts::bodies;
}

void PhysicsWorld::Join(Joint& j) {
  if (j.slot_) return;
  auto slot = std::make_unique<JointSlot>(*this, j);
  slot->index = joints_.size();
  j.slot_ = slot.get();
  joints_.push_back(std::move(slot));
}

void PhysicsWorld::Leave(Joint& j) {
  JointSlot* s = j.slot_;
  if (!s) return;
  DropConstraint(*s);
  s->SetBodies(nullptr, nullptr);
  j.slot_ = nullptr;
  SwapRemove(joints_, *s);
}

// Components of other kinds are passed over, and one that has already left is ignored, so
// deactivation followed by destruction is harmless.
void PhysicsWorld::LeaveAll(Component& c) {
  if (auto* collider = dynamic_cast<Collider*>(&c)) Leave(*collider);
  else if (auto* body = dynamic_cast<RigidBody*>(&c)) Leave(*body);
  else if (auto* joint = dynamic_cast<Joint*>(&c)) Leave(*joint);
}

void PhysicsWorld::ObjectDeactivated(SceneObject& object) {
  for (const auto& c : object.components()) LeaveAll(*c);
}

void PhysicsWorld::ComponentDestroyed(Component& component) {
  contacts_->NoteDestroyed();
  LeaveAll(component);
}

void PhysicsWorld::LayerChanged(SceneObject& object) {
  for (const auto& c : object.components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->slot_)
      MarkPending(*collider->slot_);
}

// ---- bringing Bullet up to date ---------------------------------------------------

void PhysicsWorld::MarkPending(ColliderSlot& s) {
  // The flag keeps a slot in the queue at most once, however many changes it goes through before
  // the next resolve.
  if (s.pending) return;
  s.pending = true;
  pending_.push_back(&s);
}

void PhysicsWorld::ResolvePending() {
  while (!pending_.empty()) {
    std::vector<ColliderSlot*> batch;
    // Anything queued while the batch is resolved lands in a fresh list, not in the one being
    // walked, and the outer loop picks it up.
    batch.swap(pending_);
    for (ColliderSlot* s : batch) Resolve(*s);
  }
  if (!bodiesDirty_) return;
  // Bodies wait until every collider has found its place, so a body that gains three colliders is
  // rebuilt once, not three times.
  for (auto& b : bodies_)
    if (b->dirty) RebuildBody(*b);
  // Cleared last, since RebuildBody calls Invalidate, which sets it again.
  bodiesDirty_ = false;
}

void PhysicsWorld::Resolve(ColliderSlot& s) {
  s.pending = false;
  Collider& c = s.collider;
  // The order matters: DetachFromBody tells triggers from solids by whether s.object exists, and
  // RemoveStandalone resets it. Both must also run before s.shape is replaced below, while Bullet
  // may still point at the old shape.
  DetachFromBody(s);
  RemoveStandalone(s);
  s.stamp = c.transform().ChainStamp();
  Pose pose = WorldPose(c.transform());
  s.parent = c.transform().parent();
  s.layer = c.object().layer();
  s.trigger = c.isTrigger && !s.mover();
  s.desc = c.Describe(pose.scale);
  s.shape = MakeBulletShape(s.desc);
  // A mover never joins a body. A body component that has no slot counts as none, so the collider
  // then stands alone.
  RigidBody* rb = s.mover() ? nullptr : c.GetComponentInParent<RigidBody>();
  BodySlot* body = rb ? rb->slot_ : nullptr;
  if (body && !s.trigger) {
    s.body = body;
    body->solids.push_back(&s);
    Invalidate(*body);
  } else {
    AddStandalone(s, body, pose);
  }
}

void PhysicsWorld::AddStandalone(ColliderSlot& s, BodySlot* body, const Pose& pose) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(s.shape.get());
  int flags = 0;
  // A trigger under a body moves with it, so it is kinematic; a trigger or solid without a body
  // starts out static.
  bool moving = s.mover() || body;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  object->setFriction(0.6f);
  // Static scenery sleeps so that Bullet skips it next to sleeping bodies.
  object->forceActivationState(moving || s.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object->setUserPointer(&s);
  object->setUserIndex(kColliderObject);
  object->setUserIndex2(body && !body->component.detectCollisions ? kNoContacts : 0);
  object->setUserIndex3(body ? body->ownerId : 0);
  object->setWorldTransform(s.Frame(pose));
  object->setInterpolationWorldTransform(object->getWorldTransform());
  s.pose = pose;
  s.object = std::move(object);
  if (body) {
    s.body = body;
    body->triggers.push_back(&s);
  }
  // The layer travels as a single group bit (layer 3 gives 8), which LayerFilter::Collides reads.
  // The mask can be all ones because the filter callback replaces Bullet's own group and mask
  // test.
  bullet_->world.addCollisionObject(s.object.get(), static_cast<int>(1u << s.layer), -1);
}

void PhysicsWorld::RemoveStandalone(ColliderSlot& s) {
  if (!s.object) return;
  // Sleeping bodies that rested on this object must wake, or they would hang in the air. Once it
  // is removed, its manifolds can no longer name them.
  WakeTouching(*s.object);
  bullet_->world.removeCollisionObject(s.object.get());
  s.object.reset();
}

void PhysicsWorld::DetachFromBody(ColliderSlot& s) {
  BodySlot* body = s.body;
  if (!body) return;
  // A collider with its own object is in the body's trigger list, otherwise among its solids. Only
  // a lost solid changes the body's shape, so only that forces a rebuild.
  auto& list = s.object ? body->triggers : body->solids;
  list.erase(std::remove(list.begin(), list.end(), &s), list.end());
  if (!s.object) Invalidate(*body);
  s.body = nullptr;
  s.childIndex = -1;
}

// Can be called repeatedly: a body already out of the world is not removed again. The btRigidBody
// itself is kept, but its shape pointer is cleared before the compound, or a collider's own shape,
// can be freed under it.
void PhysicsWorld::Invalidate(BodySlot& b) {
  for (JointSlot* j : b.joints) {
    DropConstraint(*j);
    j->dirty = true;
  }
  if (b.body && b.body->isInWorld()) bullet_->world.removeRigidBody(b.body.get());
  if (b.body) b.body->setCollisionShape(nullptr);
  b.compound.reset();
  for (ColliderSlot* s : b.solids) s->childIndex = -1;
  b.dirty = true;
  bodiesDirty_ = true;
}

void PhysicsWorld::RebuildBody(BodySlot& b) {
  Invalidate(b);
  b.Rebuild(bullet_->world, gravity_);
  // Triggers are Bullet objects of their own, so the contact flag and owner id have to be copied
  // to them separately.
  for (ColliderSlot* t : b.triggers)
    if (t->object) {
      t->object->setUserIndex2(b.detect ? 0 : kNoContacts);
      t->object->setUserIndex3(b.ownerId);
    }
}

void PhysicsWorld::WakeNear(const btCollisionObject& object) {
  struct Wake final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
      // Returning true lets the search go on to the next box.
      return true;
    }
  } wake;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // Widens the box on each side, so 0 to 1 is tested as -0.05 to 1.05 and bodies resting across a
  // small gap are found too.
  btVector3 margin(0.05f, 0.05f, 0.05f);
  bullet_->broadphase.aabbTest(lo - margin, hi + margin, wake);
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
  btDispatcher& d = bullet_->dispatcher;
  // Goes through every manifold in the world, so the cost grows with all current contacts and not
  // just this object's.
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

}  // namespace engine
