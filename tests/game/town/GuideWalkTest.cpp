// A newcomer who only follows the guiding arrow: from the start, turning the
// body to the arrow's heading and walking on, reaches every place the guide
// names in turn, each within a minute of walking.
#include <cmath>
#include <string>

#include "TownFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/Wayfinder.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"

namespace game::test {
namespace {

constexpr float kMostPerPlace = 60;  // seconds of walking
constexpr int kFramesPerCheck = 30;  // half a second
constexpr float kStuck = 0.3f;       // metres walked in it, at most, to count as stopped

// A town of its own: the walk crosses every district, and the town tests that
// read the town as it was loaded must not find it walked through.
class GuideWalkTest : public TownTest {};

TEST_F(GuideWalkTest, FollowingTheArrowOnFootReachesEveryPlaceInTurn) {
  auto* guide = world->FindObjectOfType<Wayfinder>();
  GameManager* gm = GameManager::Instance.Get();
  ASSERT_TRUE(guide && gm && gm->player && gm->player->look);
  // The guide remembers its progress in the preferences: put it back afterwards.
  const bool hadProgress = engine::Prefs::HasKey(Wayfinder::kNextPlaceKey);
  const int progress = engine::Prefs::GetInt(Wayfinder::kNextPlaceKey);
  guide->nextPlace = 0;
  guide->IsPointing = false;
  gm->ActivateMarker(false);
  gm->player->transform().SetPosition({-6.5f, 1.15f, 16});
  Look& look = *gm->player->look;

  float total = 0;
  for (size_t place = 0; place < guide->places.size(); ++place) {
    float walked = 0;
    // Like a player, it steps aside for a while when something in the street
    // (a parked car, a walker) stops it dead.
    engine::Vec3 lastAt = gm->player->transform().position();
    int framesToCheck = kFramesPerCheck, framesAside = 0;
    while (guide->nextPlace == static_cast<int>(place) && walked < kMostPerPlace) {
      if (gm->ShowMarker && gm->worldArrow) {
        const engine::Vec3 heading = gm->worldArrow->transform().forward();
        if (std::hypot(heading.x, heading.z) > 0.1f) look.yaw = look.fYaw = glm::degrees(std::atan2(heading.x, heading.z));
      }
      if (--framesToCheck == 0) {
        const engine::Vec3 now = gm->player->transform().position();
        if (std::hypot(now.x - lastAt.x, now.z - lastAt.z) < kStuck) framesAside = kFramesPerCheck;
        lastAt = now;
        framesToCheck = kFramesPerCheck;
      }
      engine::Input::SetAxis("Horizontal", framesAside-- > 0 ? 1.0f : 0.0f);
      engine::Input::SetAxis("Vertical", 1);
      engine::Input::BeginFrame(kFrame);
      world->Frame(kFrame);
      walked += kFrame;
    }
    const engine::Vec3 at = gm->player->transform().position();
    EXPECT_GT(guide->nextPlace, static_cast<int>(place))
        << guide->placeNames[place] << " not reached; the walk ended at " << at.x << ", " << at.y << ", " << at.z;
    std::printf("%-12s %5.1f s\n", guide->placeNames[place].c_str(), walked);
    total += walked;
    if (guide->nextPlace == static_cast<int>(place)) break;
  }
  std::printf("the whole tour: %.1f s\n", total);
  engine::Input::SetAxis("Vertical", 0);
  engine::Input::SetAxis("Horizontal", 0);
  if (hadProgress)
    engine::Prefs::SetInt(Wayfinder::kNextPlaceKey, progress);
  else
    engine::Prefs::DeleteKey(Wayfinder::kNextPlaceKey);
}

}  // namespace
}  // namespace game::test
