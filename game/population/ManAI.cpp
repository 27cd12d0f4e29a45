// A person's peaceful life: start-up, poses, wandering, greeting, fear.
#include "game/population/ManAI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/fx/AudioManager.h"
#include "game/population/AIManager.h"
#include "game/population/PoliceTrigger.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kArrivalDistance = 1;
constexpr float kGreetReach = 15;
constexpr float kEyeHeight = 1.5f;
constexpr float kStyleSpeed = 2.5f;  // walk styles 2 and 3
constexpr int kDances = 8;
constexpr float kSupportPeriod = 0.5f;
constexpr float kSupportFirstCheck = 5;
constexpr float kSupportWatch = 40;  // only near the player can a seat be taken away
constexpr float kFeetClearance = 0.3f;  // the ray starts this far above the feet
constexpr float kSupportReach = 0.35f;  // ground within this below the feet holds a person up
constexpr float kGroundSearch = 50;
constexpr float kStandingWalkSpeed = 2;

// What solid lies straight below `from`, nearest first.
std::vector<engine::RaycastHit> Below(Vec3 from, float reach) {
  return engine::Physics::RayCastAll(from, Vec3(0, -1, 0), reach, engine::kDefaultRaycastLayers,
                                     engine::QueryTriggers::Ignore);
}

// A null entry in the list may be drawn too, and then nothing is switched on.
void SwitchOnRandom(const ManAI::Objects& choices) {
  if (choices.empty()) return;
  if (engine::SceneObject* o = engine::Random::Element(choices)) o->SetActive(true);
}

}  // namespace

ENGINE_REGISTER(ManAI) {
  using Self = ManAI;
  // The names given to Method match the strings passed to Invoke, InvokeRepeating and
  // CancelInvoke, so renaming a method means changing both.
  type.Field("health", &Self::health)
      .Range(0, 100)
      .Field("damage", &Self::damage)
      .Field("walkSpeed", &Self::walkSpeed)
      .Field("runSpeed", &Self::runSpeed)
      .Field("rig", &Self::rig)
      .Field("IsAlive", &Self::IsAlive)
      .Field("CanHit", &Self::CanHit)
      .Field("CanGreet", &Self::CanGreet)
      .Field("IsPolice", &Self::IsPolice)
      .Field("IsShooter", &Self::IsShooter)
      .Field("IsIdle", &Self::IsIdle)
      .Field("IsShopkeeper", &Self::IsShopkeeper)
      .Field("agent", &Self::agent)
      .Field("collider", &Self::collider)
      .Field("anim", &Self::anim)
      .Field("aud", &Self::aud)
      .Field("bodies", &Self::bodies)
      .Field("popoTrigger", &Self::popoTrigger)
      .Field("tarAngle", &Self::tarAngle)
      .Field("Randomise", &Self::Randomise)
      .Field("UseMobile", &Self::UseMobile)
      .Field("SitNAim", &Self::SitNAim)
      .Field("Angry", &Self::Angry)
      .Field("danceId", &Self::danceId)
      .Field("Headwear", &Self::Headwear)
      .Field("Eyewear", &Self::Eyewear)
      .Field("Moustaches", &Self::Moustaches)
      .Field("Beards", &Self::Beards)
      .Field("Costumes", &Self::Costumes)
      .Field("shoes", &Self::shoes)
      .Field("IsChasingPlayer", &Self::IsChasingPlayer)
      .Field("hitTrigger", &Self::hitTrigger)
      .Field("bat", &Self::bat)
      .Field("pistol", &Self::pistol)
      .Field("muzzle", &Self::muzzle)
      .Method("Optimize", &Self::Optimize)
      .Method("GetScared", &Self::GetScared)
      .Method("EnableAgent", &Self::EnableAgent)
      .Method("StopAgent", &Self::StopAgent)
      .Method("StopAgentAnim", &Self::StopAgentAnim)
      .Method("SetTarget", &Self::SetTarget)
      .Method("HasReached", &Self::HasReached)
      .Method("RandomWalk", &Self::RandomWalk)
      .Method("SetRandomTarget", &Self::SetRandomTarget)
      .Method("RandomiseAppearance", &Self::RandomiseAppearance)
      .Method("GetObjectInView", &Self::GetObjectInView)
      .Method("Greet", &Self::Greet)
      .Method("RunForLife", &Self::RunForLife)
      .Method("Scream", &Self::Scream)
      .Method("Duck", &Self::Duck)
      .Method("Tumble", &Self::Tumble)
      .Method("CheckSupport", &Self::CheckSupport)
      .Method("TakeDamage", &Self::TakeDamage)
      .Method("Die", &Self::Die)
      .Method("SetBodies", &Self::SetBodies)
      .Method("StartHitting", &Self::StartHitting)
      .Method("StopHitting", &Self::StopHitting)
      .Method("HitPlayer", &Self::HitPlayer)
      .Method("ApplyDamage", &Self::ApplyDamage)
      .Method("Shoot", &Self::Shoot)
      .Method("DeMuzzle", &Self::DeMuzzle)
      .Method("GoAfterPlayer", &Self::GoAfterPlayer)
      .Method("ChasePlayer", &Self::ChasePlayer)
      .Method("ShootCar", &Self::ShootCar)
      .Method("SetPoliceTarget", &Self::SetPoliceTarget)
      .Method("RemoveFromAiList", &Self::RemoveFromAiList)
      .Method("EnableDestroy", &Self::EnableDestroy);
}

// Components found on the object replace whatever references the content had set. The bodies are
// gathered from inactive children as well, so parts that are switched off at this moment are still
// in the list.
void ManAI::OnCreate() {
  agent = GetComponent<engine::NavAgent>();
  anim = GetComponent<engine::Animator>();
  collider = GetComponent<engine::CapsuleCollider>();
  aud = GetComponent<engine::AudioSource>();
  bodies.clear();
  for (engine::RigidBody* body : object().GetComponentsInChildren<engine::RigidBody>(true)) bodies.emplace_back(body);
  if (IsPolice) popoTrigger = GetComponentInChildren<PoliceTrigger>(true);
}

void ManAI::OnEnable() {
  if (IsPolice) return;  // police are not counted
  // The speed goes in before the pose, because RandomWalk inside ApplyPose may raise it to 2.5 for
  // walk styles 2 and 3. OnStart uses the opposite order, so the faster pace shows only after a
  // later enable.
  SetAgentSpeed(walkSpeed);
  ApplyPose(true);
  if (AIManager::Instance) ++AIManager::Instance->ActivePeopleCount;
}

void ManAI::OnDisable() {
  // Must test the same condition as OnEnable. If IsPolice changed between the two calls,
  // ActivePeopleCount would no longer balance.
  if (!IsPolice && AIManager::Instance) --AIManager::Instance->ActivePeopleCount;
}

void ManAI::OnStart() {
  if (IsPolice) {
    IsChasingPlayer = true;
    InvokeRepeating("SetPoliceTarget", 0, 1);
  } else {
    // Idle and posed people get targets as well; a posed one stays put because its walkSpeed is 0.
    // The repeat keeps running, which is how a person that has stood up finds its way without
    // being scheduled again.
    if (!IsShopkeeper) InvokeRepeating("SetRandomTarget", 0, 0.1f);
    ApplyPose(false);
  }
  // After the pose: at first start a walker moves at walkSpeed whatever its style.
  SetAgentSpeed(walkSpeed);
  SetBodies(false);
  if (Randomise) RandomiseAppearance();
  if (IsIdle || IsShopkeeper || IsPolice)
    CanGreet = false;
  else if (CanGreet)
    InvokeRepeating("GetObjectInView", 5, 1);
  Invoke("EnableAgent", 0.2f);
  // From a few seconds on, once the districts around have streamed in.
  if (Posed()) InvokeRepeating("CheckSupport", kSupportFirstCheck, kSupportPeriod);
}

// The first pose that applies wins, in the order phone, seated aim, anger, dance. Each sets
// walkSpeed to 0, which makes RandomWalk return at once and OnStart give the agent no speed. With
// `disableAgent` the seated and angry poses also switch the agent off.
void ManAI::ApplyPose(bool disableAgent) {
  if (UseMobile) {
    if (anim) anim->SetTrigger("UseMobile");
    walkSpeed = 0;
  } else if (SitNAim || Angry) {
    if (anim) anim->SetTrigger(SitNAim ? "SitNAim" : "Angry");
    walkSpeed = 0;
    if (disableAgent && agent) agent->SetEnabled(false);
  } else if (danceId > 0) {
    // A danceId of 3 plays dance 3, while 9 or more draws one from 1 to 8.
    if (anim) anim->SetInteger("Dance", danceId > kDances ? engine::Random::Int(1, kDances) : danceId);
    walkSpeed = 0;
  } else {
    RandomWalk();
  }
}

bool ManAI::Posed() const { return UseMobile || SitNAim || Angry || danceId > 0; }

void ManAI::CheckSupport() {
  // The repeat ends itself once the person is dead or has left its pose by any route.
  if (!IsAlive || !Posed()) return CancelInvoke("CheckSupport");
  // A person switched off, or far off where the ground may not be loaded, is left alone.
  GameManager* gm = GameManager::Instance;
  // Only this check is skipped, the repeat goes on, so the person is tested again when the player
  // comes near. Without a GameManager the distance is not considered.
  if (!object().activeInHierarchy() || (gm && gm->DistanceFromPlayer(transform().position()) > kSupportWatch)) return;
  if (!HasSupport()) StandUp();
}

bool ManAI::HasSupport() const {
  // The ray starts 0.3 above the feet and is 0.65 long, so it ends 0.35 below them. A seat 0.2
  // under the feet holds the person; a floor 0.45 under them does not. The person's own colliders
  // are passed over, since they would otherwise count as ground.
  Vec3 from = transform().position() + Vec3(0, kFeetClearance, 0);
  for (const engine::RaycastHit& hit : Below(from, kFeetClearance + kSupportReach))
    if (!hit.collider->transform().IsChildOf(transform())) return true;
  return false;
}

// The pose ends for good: the person gets up where it is, lands on whatever
// lies below and walks on like any walker.
void ManAI::StandUp() {
  CancelInvoke("CheckSupport");
  // Clearing the flags makes this permanent: the next OnEnable finds no pose in ApplyPose and goes
  // to RandomWalk instead.
  UseMobile = SitNAim = Angry = false;
  danceId = 0;
  // ApplyPose had set the speed to 0, and RandomWalk does nothing at 0. A speed that is not 0 is
  // kept.
  if (walkSpeed == 0) walkSpeed = kStandingWalkSpeed;
  Vec3 from = transform().position() + Vec3(0, kFeetClearance, 0);
  for (const engine::RaycastHit& hit : Below(from, kGroundSearch)) {
    if (hit.collider->transform().IsChildOf(transform())) continue;
    // The first hit that is not part of the person is the landing place. If nothing lies within
    // reach, the position stays as it was.
    transform().SetPosition(hit.point);
    break;
  }
  if (anim) anim->Play("Idle");
  if (agent) {
    agent->SetEnabled(true);
    // The agent was possibly off and the person has just been moved, so it is switched on first
    // and then put at the new position before it walks.
    agent->Warp(transform().position());
  }
  // Comes before RandomWalk, which may replace it with the faster pace of styles 2 and 3.
  SetAgentSpeed(walkSpeed);
  RandomWalk();
}

void ManAI::Optimize(bool activateStuff) {
  if (rig) rig->SetActive(activateStuff);
  if (agent && !IsPolice) agent->inSight = activateStuff;  // the police chase smoothly, seen or not
  // A dead person's animator is left alone, so a body that comes back into view does not have its
  // animation switched on again.
  if (IsAlive && !IsPolice && anim) anim->SetEnabled(activateStuff);
}

bool ManAI::AgentReady() const { return agent && agent->isOnNavMesh(); }

void ManAI::SetAgentSpeed(float speed) {
  if (agent) agent->speed = speed;
}

void ManAI::EnableAgent() {
  if (agent) agent->SetEnabled(true);
  // Comes after the agent is enabled, since LetGoIfAgentless judges whether the agent found a
  // place. It may destroy this person, so nothing should be added after it that still uses the
  // object.
  if (!IsPolice && AIManager::Instance) AIManager::Instance->LetGoIfAgentless(object());
}

void ManAI::StopAgent(bool stop) {
  if (AgentReady()) agent->SetStopped(stop);
}

void ManAI::StopAgentAnim(int stop) {
  if (!AgentReady()) return;
  // Only 1 stops the agent; any other number lets it go on.
  if (stop == 1) {
    agent->SetStopped(true);
  } else {
    engine::Log::Info("start");
    agent->SetStopped(false);
  }
  engine::Log::Info(stop);
}

void ManAI::SetTarget(Vec3 pos) {
  // A target given while the agent is off is dropped, not kept for later.
  if (agent && agent->enabled()) agent->SetDestination(pos);
}

bool ManAI::HasReached() const { return agent && agent->remainingDistance() < kArrivalDistance; }

void ManAI::RandomWalk() {
  if (walkSpeed == 0) return;
  int style = engine::Random::Int(1, 3);
  if (anim) anim->SetInteger("Walk", style);
  // Style 1 keeps the speed the caller has set. Styles 2 and 3 both walk at 2.5, and only 2 plays
  // the song.
  if (style == 1) return;
  SetAgentSpeed(kStyleSpeed);
  if (style == 2 && AudioManager::Instance && aud) {
    aud->clip = AudioManager::Instance->happySong;
    aud->Play();
  }
}

void ManAI::SetRandomTarget() {
  // Called ten times a second, but a new target is drawn only when less than 1 remains of the way
  // to the last one.
  if (!agent || !agent->isActiveAndEnabled() || !HasReached() || !AIManager::Instance) return;
  if (engine::SceneObject* target = AIManager::Instance->GetRandomTarget()) SetTarget(target->transform().position());
}

void ManAI::RandomiseAppearance() {
  // Draws of 50 to 99 put on one item from each of the four groups, and 0 to 49 choose a costume
  // instead. Nothing is switched off here, so a second call would add to the first look.
  if (engine::Random::Int(0, 99) >= 50) {
    for (const Objects* group : {&Headwear, &Eyewear, &Moustaches, &Beards}) SwitchOnRandom(*group);
    return;
  }
  if (Costumes.empty()) return;
  size_t costume = static_cast<size_t>(engine::Random::Index(static_cast<int>(Costumes.size())));
  if (Costumes[costume]) Costumes[costume]->SetActive(true);
  // The first costume goes without the separate shoes; any other also gets the first two entries
  // of `shoes`.
  if (costume == 0) return;
  for (size_t i = 0; i < 2 && i < shoes.size(); ++i)
    if (shoes[i]) shoes[i]->SetActive(true);
}

void ManAI::GetObjectInView() {
  GameManager* gm = GameManager::Instance;
  // The distance test comes first and spares the ray for people far from the player.
  if (!gm || gm->DistanceFromPlayer(transform().position()) >= kGreetReach) return;
  Vec3 eye = transform().position() + Vec3(0, kEyeHeight, 0);
  auto hit = engine::Physics::RayCast(eye, transform().forward(), kGreetReach);
  // Only the first thing hit counts, so a wall or another person in between prevents the greeting.
  if (hit && hit->collider->CompareTag(tags::kPlayer)) Greet();
}

void ManAI::Greet() {
  // CanGreet is tested again because Greet can also be called by name, not only from
  // GetObjectInView.
  if (!AgentReady() || agent->isStopped() || !CanGreet) return;
  if (anim) anim->SetTrigger("Hi");
  if (AudioManager::Instance && aud) aud->PlayOneShot(AudioManager::Instance->hiThere);
}

void ManAI::RunForLife() {
  if (anim) anim->SetTrigger(engine::Random::Int(1, 2) == 1 ? "Run1" : "Run2");
  // walkSpeed is left unchanged, so the next OnEnable brings a civilian back to a walk.
  SetAgentSpeed(runSpeed);
}

bool ManAI::GetScared() {
  if (health <= 10) return false;
  // Has to be read before RunForLife overwrites it. The result tells whether the person was
  // already running: from 2.5 with a runSpeed of 6 the first scare returns false, the second true.
  // At health 10 or less there is no reaction at all.
  float before = agent ? agent->speed : 0;
  RunForLife();
  Scream();
  return before == runSpeed;
}

void ManAI::PlayOnOwnSource(std::shared_ptr<engine::AudioClip> clip) {
  if (!aud || !clip) return;
  aud->clip = std::move(clip);
  aud->Play();
}

void ManAI::Scream() {
  // A source that is already sounding is not interrupted, so a walker with the happy song still
  // playing runs without a scream.
  if (!aud || aud->isPlaying() || !AudioManager::Instance) return;
  PlayOnOwnSource(AudioManager::Instance->GetRandomScream());
}

void ManAI::Duck() {
  if (anim) anim->SetTrigger("Duck");
  // The agent keeps its target but not its pace, until something sets the speed again, such as
  // RunForLife or a civilian's next OnEnable.
  SetAgentSpeed(0);
}

void ManAI::Tumble() {
  if (anim) anim->SetTrigger("Tumble");
  if (!aud || aud->isPlaying() || !AudioManager::Instance) return;
  AudioManager& audio = *AudioManager::Instance;
  // Played as a one-shot, so the source's clip stays in place, unlike in Scream, which replaces
  // it.
  aud->PlayOneShot(audio.GetRandomFromArray(audio.fearSounds));
}

}  // namespace game
