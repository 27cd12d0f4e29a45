/*
 * Turns the game's ways of holding time into holds on the world's time control, each known by its
 * holder and a text. The calls that add or drop holds first install the callback that carries the
 * pitch to the mixer, so no set-up call has to come before them; the queries only read.
 */
#include "game/core/TimeKeeper.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

void TimeKeeper::Hook(engine::World& world) {
  // The pitch follows whatever changed it, a screen closing or a scene
  // unloaded with its holds: one call into the audio layer.
  world.timeControl().SetOnChange([&world] {
    // The audio system is looked up at each change, so a world without one just skips the pitch.
    if (engine::AudioSystem* audio = engine::AudioSystem::Of(world))
      audio->mixer().SetFloat("MyPitch", world.timeControl().pitch());
  });
}

void TimeKeeper::Stop(const engine::Component& screen, std::string what) {
  engine::World& world = screen.world();
  Hook(world);
  world.timeControl().Hold(screen, std::move(what), {.stop = true});
}

void TimeKeeper::Slow(const engine::Component& holder, std::string what, float scale) {
  engine::World& world = holder.world();
  Hook(world);
  world.timeControl().Hold(holder, std::move(what), {.scale = scale, .pitch = kSlowPitch, .viewRate = kSlowViewRate});
}

void TimeKeeper::Release(const engine::Component& holder, std::string_view what) {
  engine::World& world = holder.world();
  Hook(world);
  // Takes the same holder and text that Stop or Slow was given.
  world.timeControl().Release(holder, what);
}

void TimeKeeper::ReleaseAll(engine::World& world) {
  Hook(world);
  world.timeControl().ReleaseAll();
}

bool TimeKeeper::Holds(const engine::Component& holder, std::string_view what) {
  return holder.world().timeControl().Held(holder, what) != nullptr;
}

bool TimeKeeper::Stopped(const engine::World& world) { return world.timeControl().stopped(); }

float TimeKeeper::ViewFactor(const engine::World& world) { return world.timeControl().viewFactor(); }

}  // namespace game
