#pragma once
// The poses of the town's people, drawn as a simple figure of solids (head,
// torso, hips, two-part arms and legs, feet): standing, walking, running,
// dancing, ducking with the arms over the head, a boxing guard with punches,
// and aiming with both arms forward. A pose is a set of joint angles that
// moves with time; the lowest foot always rests on the ground.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Primitives.h"

namespace engine {

enum class FigureMotion { Idle, Walk, Run, Dance, Duck, Fight, Aim };

/// Which of the figure's colours a part wears.
enum class FigurePaint { Skin, Hair, Shirt, Trousers, Shoes, Eyes };

struct FigurePart {
  Primitive shape = Primitive::Box;
  Mat4 model{1.0f};  ///< in the figure's frame: feet on the origin, facing +z
  FigurePaint paint = FigurePaint::Skin;
};

class FigurePose {
 public:
  /// The motion an animator state stands for, by the words in its name
  /// ("Walk2", "run_scared", "Dance5", "Duck", "Punch", "Aim"...); Idle when
  /// none matches.
  static FigureMotion MotionFromState(std::string_view stateName);
  static std::string_view Name(FigureMotion motion);
  /// The parts of a figure `height` tall, `time` seconds into `motion`;
  /// `variant` picks one of the dances.
  static void Build(FigureMotion motion, float time, float height, int variant,
                    std::vector<FigurePart>& out);
};

}  // namespace engine
