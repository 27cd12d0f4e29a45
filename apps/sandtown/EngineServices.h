#pragma once
// The engine services of one world, made in the order their frame hooks must
// run: the event system reads this frame's input, physics steps before
// animation, particles follow the animators, visibility runs at render time.
#include <memory>

namespace engine {
class AnimationSystem;
class AudioBackend;
class AudioSystem;
class ParticleSystemManager;
class UiEventSystem;
class World;
}  // namespace engine

namespace sandtown {

class EngineServices {
 public:
  EngineServices(engine::World& world, std::unique_ptr<engine::AudioBackend> audio);
  ~EngineServices();
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

 private:
  engine::World& world_;
  std::unique_ptr<engine::UiEventSystem> ui_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::AnimationSystem> animation_;
  std::unique_ptr<engine::ParticleSystemManager> particles_;
};

}  // namespace sandtown
