#pragma once
// The in-game console drawn over the game: the upper part of the window
// darkened, the kept output above, the line being typed at the bottom. The
// view lives in the persistent scene, so scene loads leave it be; it is made
// again should anything destroy it.
#include "engine/core/Object.h"

namespace engine {
class ConsoleSession;
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace sandtown {

class ConsoleOverlay {
 public:
  static constexpr const char* kRootName = "ConsoleOverlay";

  ConsoleOverlay(engine::World& world, const engine::ConsoleSession& session) : world_(world), session_(session) {}

  /// Shows what the session holds while it is open; hides the view when closed.
  void Update();

 private:
  void Build();

  engine::World& world_;
  const engine::ConsoleSession& session_;
  engine::Ref<engine::SceneObject> root_;
  engine::Ref<engine::Text> output_;
  engine::Ref<engine::Text> input_;
};

}  // namespace sandtown
