#pragma once
// A person of the town: walker, placed idle person, shopkeeper or police
// officer. The root object is tagged "PPL" and carries the navigation agent,
// the body capsule, the animator and the person's own audio source; the
// ragdoll ("Rig") hangs under it.
//
// Peaceful life (wandering between walk targets, poses, greeting, fleeing,
// ducking, tumbling) is in ManAI.cpp; damage, fighting, police work and death
// in ManAIDamage.cpp and ManAIPolice.cpp. Every timer runs through the
// invoker, so a person switched off costs nothing per frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CapsuleCollider;
class Collider;
class NavAgent;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class PoliceTrigger;

class ManAI : public engine::Behaviour {
  ENGINE_CLASS(ManAI, engine::Behaviour)

 public:
  using Objects = std::vector<engine::Ref<engine::SceneObject>>;

  int health = 100;  // 100 means never hurt: the first hit draws a reaction
  int damage = 10;   // one blow on the player
  float walkSpeed = 2;
  float runSpeed = 7;
  engine::Ref<engine::SceneObject> rig;
  bool IsAlive = true;
  bool CanHit = false;
  bool CanGreet = true;
  bool IsPolice = false;
  bool IsShooter = false;
  bool IsIdle = false;
  bool IsShopkeeper = false;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::CapsuleCollider> collider;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::AudioSource> aud;
  std::vector<engine::Ref<engine::RigidBody>> bodies;  // entry 0 takes the death impulse
  engine::Ref<PoliceTrigger> popoTrigger;
  engine::Vec3 tarAngle{0};
  bool Randomise = true;
  bool UseMobile = false;
  bool SitNAim = false;
  bool Angry = false;
  int danceId = 0;  // 1..8 that dance, above 8 a random one each time
  Objects Headwear, Eyewear, Moustaches, Beards;
  Objects Costumes;
  Objects shoes;
  bool IsChasingPlayer = false;
  engine::Ref<engine::SceneObject> hitTrigger;
  engine::Ref<engine::SceneObject> bat, pistol, muzzle;

  // ---- Peaceful life ----
  /// Switches the rig (and, for the living who are not police, the animator)
  /// on while the mesh is seen and off while it is not.
  void Optimize(bool activateStuff);
  /// Makes the person run for its life; true if it was running already.
  bool GetScared();
  void EnableAgent();
  void StopAgent(bool stop);
  /// Bound to animation events: 1 stops the agent, anything else resumes it.
  void StopAgentAnim(int stop);
  void SetTarget(engine::Vec3 pos);
  bool HasReached() const;
  void RandomWalk();
  /// On arrival, heads for another random walk target.
  void SetRandomTarget();
  void RandomiseAppearance();
  /// Greets the player standing in front within 15.
  void GetObjectInView();
  void Greet();
  void RunForLife();
  void Scream();
  void Duck();
  void Tumble();
  /// A posed person whose seat or floor has gone stands up, drops to the
  /// ground and carries on walking; runs every half second while posed.
  void CheckSupport();

  // ---- Damage, fighting and death ----
  /// Takes a hit of `damage` pushed by `force`; `headHit` for a shot to the head.
  virtual void TakeDamage(int damage, engine::Vec3 force, bool headHit);
  /// Drops the person as a ragdoll that takes `hitForce`; once only.
  void Die(engine::Vec3 hitForce, bool callPolice, bool headHit);
  void SetBodies(bool activate);
  void StartHitting();
  void StopHitting();
  void HitPlayer();
  void ApplyDamage();
  void Shoot();
  void DeMuzzle();
  void GoAfterPlayer();
  void ChasePlayer();
  void ShootCar();
  void SetPoliceTarget();
  void RemoveFromAiList();
  void EnableDestroy();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  /// The agent exists and stands on the navigation mesh.
  bool AgentReady() const;
  void SetAgentSpeed(float speed);
  void ApplyPose(bool disableAgent);
  bool Posed() const;
  bool HasSupport() const;
  void StandUp();
  /// A collider of something else touched the person, coming at it at
  /// `closingSpeed` (negative when moving away).
  void Touched(engine::Collider& other, float closingSpeed);
  void HitByCar(engine::Collider& car);
  void HitByProp(engine::Collider& prop);
  /// Whether killing with this car counts against the player.
  bool CarBlamesPlayer(const engine::SceneObject& car) const;
  void FirstHitReaction();
  void TurnTowardsTarget();
  void PlayOnOwnSource(std::shared_ptr<engine::AudioClip> clip);
};

}  // namespace game
