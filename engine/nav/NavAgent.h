#pragma once
// Moves its scene object over the navigation mesh towards a destination,
// turning it to face its motion; the crowd keeps agents from walking through
// each other. An agent that is not on the mesh (placed away from it, switched
// off, or in a world without navigation) quietly ignores every operation and
// reports no path. Switching the object off takes the agent out of the crowd
// with its path; switching it on puts it back where the object stands.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavCrowd.h"

struct dtCrowdAgent;

namespace engine {

class NavMeshSystem;

class NavAgent : public Behaviour {
  ENGINE_CLASS(NavAgent, Behaviour)

 public:
  // Read by the crowd every frame.
  float speed = 3.5f;         // metres per second
  float acceleration = 8;     // metres per second squared
  float angularSpeed = 120;   // degrees per second while turning to face the motion
  float radius = 0.5f;
  float height = 2;
  float stoppingDistance = 0; // stops this far before the end of the path
  int areaMask = kNavAllAreas;
  /// Seen by a camera, or may be (the default). Far from the crowd's focus an
  /// agent nobody sees is stepped less often; game code that knows sets it.
  bool inSight = true;

  /// Standing on the mesh and taking part in the crowd.
  bool isOnNavMesh() const;
  /// Heads for the point of the mesh nearest `target`; false when the agent is
  /// off the mesh or no such point exists.
  bool SetDestination(Vec3 target);
  /// Where the agent is heading, or where it stands when it has no destination.
  Vec3 destination() const;
  /// Path length left to the destination; 0 without a path.
  float remainingDistance() const;
  /// A path was asked for and is not ready yet.
  bool pathPending() const;
  bool hasPath() const;
  bool isStopped() const { return stopped_; }
  /// Stops moving along the path (keeping it) or resumes.
  void SetStopped(bool stopped);
  /// The current velocity (zero off the mesh).
  Vec3 velocity() const;
  /// Moves the agent and its object to the mesh point nearest `position`,
  /// dropping its path; puts an agent that was off the mesh on it. False when
  /// there is no mesh near `position` (nothing changes then).
  bool Warp(Vec3 position);
  /// Drops the destination and path.
  void ResetPath();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;
  const dtCrowdAgent* CrowdAgent() const;
  NavAgentParams DesiredParams() const;
  /// Hands changed settings to the crowd.
  void ApplyParams();
  void FaceMotion(float delta);

  NavMeshSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  int slot_ = -1;  // in the system's list of agents
  bool stopped_ = false;
  NavDetail detail_ = NavDetail::Full;  // how the crowd was last asked to steer it
  bool facing_ = false;                 // faced its velocity at the last turn
  Vec3 destination_{0};
  Vec3 lastPosition_{0};  // where the crowd last put the object
  NavAgentParams applied_;
};

}  // namespace engine
