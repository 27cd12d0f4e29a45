/*
 * Adds two console commands, one that moves the player and one that turns the view. Each handler
 * finds the player, reads its arguments and answers through the console, and it changes the scene
 * only after everything has been accepted, so a refused command leaves the player where it was.
 * The player's own OnCreate calls the registration, so the commands exist once a player has been
 * created.
 */
#include "game/player/PlayerCommands.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/console/CommandLine.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/FieldPath.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

using engine::Console;
using engine::Token;
using engine::Vec3;

// The game manager's reference is tried first, and the search of the world covers a scene where it
// is not set. The result may be null, so callers check it.
PlayerController* ThePlayer() {
  if (GameManager::Instance && GameManager::Instance->player) return GameManager::Instance->player.Get();
  return engine::World::Current().FindObjectOfType<PlayerController>();
}

// A number as the console's own commands read one (true and false are not).
bool ReadNumber(const Token& token, float& out) {
  engine::Value v = engine::ArgumentValue(token);
  return !v.Is<bool>() && v.ToFloat(out);
}

void Teleport(Console& console, const std::vector<Token>& args) {
  PlayerController* player = ThePlayer();
  if (!player) return console.Fail("tp: no player in this scene");
  // "tp PATH DX DY DZ": beside an object, wherever it happens to stand.
  const bool besideObject = args.size() == 4;
  if (args.size() != 3 && !besideObject) return console.Fail("usage: tp X Y Z, or tp PATH DX DY DZ");
  // Starting at zero lets one loop serve both forms: the words add up to a plain position, or to
  // an offset from the object's position.
  Vec3 to{0};
  if (besideObject) {
    engine::ConsoleNode node;
    std::string error;
    if (!engine::FieldPath::ResolveNode(args[0].text, node, error) || !node.object)
      return console.Fail("tp: not an object: " + args[0].text + (error.empty() ? "" : " (" + error + ")"));
    to = node.object->transform().position();
  }
  // Far beyond the town's edge, yet small enough that no motion from there overflows.
  constexpr float kFarthest = 100000;
  const size_t first = besideObject ? 1 : 0;
  for (int k = 0; k < 3; ++k) {
    const Token& word = args[first + static_cast<size_t>(k)];
    float value = 0;
    if (!ReadNumber(word, value)) return console.Fail("tp: not a number: " + word.text);
    to[k] += value;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The sum is tested, not the word: an object at x 99990 with DX 20 gives 100010 and is
    // refused.
    if (!(std::abs(to[k]) <= kFarthest)) return console.Fail("tp: " + word.text + " is outside -100000 to 100000");
  }
  // Taken before the player moves, because the held body is moved by the same amount below and so
  // keeps its place in the hands.
  Vec3 shift = to - player->transform().position();
  player->transform().SetPosition(to);
  // Otherwise the next grounded step would charge the time already spent in the air: 2 seconds
  // would cost 16 health.
  player->airTime = 0;  // a jump across the town is not a fall
  if (player->controller) player->controller->m_MoveDir = Vec3(0);
  if (engine::RigidBody* held = player->grabbedRB.Get()) {
    // What the player holds comes along rather than being dragged through the town.
    held->transform().SetPosition(held->transform().position() + shift);
    held->velocity = Vec3(0);
  }
  if (besideObject)
    console.Print("tp: the player is beside " + args[0].text);
  else
    console.Print("tp: the player is at " + args[0].text + " " + args[1].text + " " + args[2].text);
}

// The middle of what is drawn of the object, or its position.
Vec3 CentreOf(engine::SceneObject& object) {
  if (auto* renderer = object.GetComponentInChildren<engine::Renderer>()) return renderer->bounds().center;
  return object.transform().position();
}

void LookAt(Console& console, const std::vector<Token>& args) {
  PlayerController* player = ThePlayer();
  if (!player || !player->look) return console.Fail("lookat: no player in this scene");
  if (args.size() != 1) return console.Fail("usage: lookat PATH");
  engine::ConsoleNode node;
  std::string error;
  if (!engine::FieldPath::ResolveNode(args[0].text, node, error) || !node.object)
    return console.Fail("lookat: not an object: " + args[0].text + (error.empty() ? "" : " (" + error + ")"));
  Look& look = *player->look;
  Vec3 d = CentreOf(*node.object) - look.transform().position();
  // Yaw 0 faces +z and 90 faces +x: an offset of (1, 0, 0) gives atan2(1, 0), which is 90 degrees.
  float yaw = glm::degrees(std::atan2(d.x, d.z));
  float pitch = glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z)));  // positive looks down
  look.yaw = look.fYaw = yaw;
  look.pitch = look.fPitch = pitch;
  // The body takes the yaw and the view below it only the pitch, as a local rotation, so the two
  // add up to the wanted direction.
  player->transform().SetRotation(engine::math::Euler(0, yaw, 0));
  look.transform().SetLocalRotation(engine::math::Euler(pitch, 0, 0));
  console.Print("lookat: the player faces " + args[0].text);
}

}  // namespace

void RegisterPlayerCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::ConsoleCommands::Register("tp", "tp X Y Z | tp PATH DX DY DZ",
                                    "teleport the player, to a place or beside an object (in the town)", Teleport);
  engine::ConsoleCommands::Register("lookat", "lookat PATH", "turn the player's view to an object (in the town)",
                                    LookAt);
}

}  // namespace game
