#include "engine/render/FigurePose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

// Proportions of a figure 1.8 m tall, in metres; other heights scale it.
constexpr float kReferenceHeight = 1.8f;
constexpr float kThigh = 0.46f;
constexpr float kShin = 0.44f;
constexpr float kAnkleHeight = 0.07f;
constexpr float kHipHalfWidth = 0.1f;
constexpr float kUpperArm = 0.29f;
constexpr float kForearm = 0.27f;
constexpr float kShoulderHalfWidth = 0.24f;
constexpr float kShoulderHeight = 0.5f;  // above the hips
constexpr float kHeadHeight = 0.7f;      // centre, above the hips
constexpr float kLegThickness = 0.14f;
constexpr float kArmThickness = 0.09f;
constexpr float kTwoPi = 2 * math::kPi;

/// A limb's angles in degrees: swing forward (+) or back about the side axis,
/// spread out to the side, and the bend of its middle joint (knees bend back,
/// elbows forward).
struct Limb {
  float swing = 0, spread = 0, bend = 0;
};

struct Joints {
  Limb legs[2];  // left, right
  Limb arms[2];
  float lean = 0;   // upper body forward, degrees
  float twist = 0;  // upper body to the right, degrees
  float sway = 0;   // hips to the right, metres
  float headPitch = 0;
};

float Side(int s) { return s == 0 ? -1.0f : 1.0f; }

Limb Mix(const Limb& a, const Limb& b, float t) {
  return {a.swing + (b.swing - a.swing) * t, a.spread + (b.spread - a.spread) * t,
          a.bend + (b.bend - a.bend) * t};
}

// Hanging straight down at zero; swing 90 points forward, 180 straight up.
Vec3 Direction(float swing, float spread, float side) {
  const float sw = swing * math::kDeg2Rad, sp = spread * math::kDeg2Rad;
  return {side * std::sin(sp), -std::cos(sp) * std::cos(sw), std::cos(sp) * std::sin(sw)};
}

Joints Idle(float t) {
  Joints j;
  const float breathe = std::sin(t * 1.6f);
  for (int s = 0; s < 2; ++s) {
    j.arms[s] = {2 * breathe, 7, 10};
    j.legs[s] = {0, 3, 2};
  }
  return j;
}

// Walking and running: the legs swing in opposition, each knee lifting while
// its leg swings forward, the arms against the legs.
Joints Stride(float t, float cycle, float legSwing, float kneeLift, float armSwing, float elbow,
              float lean) {
  Joints j;
  const float w = kTwoPi * t / cycle;
  for (int s = 0; s < 2; ++s) {
    const float phase = w + (s == 0 ? 0.0f : math::kPi);
    j.legs[s] = {legSwing * std::sin(phase), 2, 5 + kneeLift * std::max(0.0f, std::cos(phase))};
    j.arms[s] = {-armSwing * std::sin(phase), 6, elbow};
  }
  j.lean = lean;
  j.twist = 0.15f * armSwing * std::sin(w);
  return j;
}

Joints Dance(float t, int variant) {
  Joints j;
  const float w = kTwoPi * t / 0.9f;
  const float bounce = 0.5f * (1 + std::sin(2 * w));
  for (int s = 0; s < 2; ++s) {
    const float other = s == 0 ? 0.0f : math::kPi;
    const float knee = 6 + 18 * bounce;
    j.legs[s] = {knee * 0.5f, 6, knee};
    switch (((variant % 3) + 3) % 3) {
      case 0:  // hands up, waving
        j.arms[s] = {160 + 10 * std::sin(2 * w + other), 20 + 10 * std::sin(w), 10};
        break;
      case 1:  // fists pumping
        j.arms[s] = {60 + 40 * std::sin(2 * w + other), 15, 95};
        j.legs[s].spread = 8 + 6 * std::sin(w + other);
        break;
      default:  // arms out, twisting
        j.arms[s] = {10, 80 + 10 * std::sin(2 * w), 15 + 15 * std::sin(w)};
        break;
    }
  }
  j.sway = 0.05f * std::sin(w);
  j.twist = (variant % 3 == 2 ? 35.0f : 15.0f) * std::sin(w);
  j.headPitch = 8 * std::sin(2 * w);
  return j;
}

// Crouched low, leaning in, hands over the head.
Joints Duck(float t) {
  Joints j;
  for (int s = 0; s < 2; ++s) {
    j.legs[s] = {75, 12, 130};
    j.arms[s] = {120, 40, 110};
  }
  j.lean = 35;
  j.twist = 3 * std::sin(t * 40);  // trembling
  j.headPitch = 25;
  return j;
}

// A boxing guard, throwing left and right punches in turn.
Joints Fight(float t) {
  Joints j;
  const float w = kTwoPi * t / 0.8f;
  const Limb guard{40, 12, 110}, punch{88, 0, 5};
  float reach[2];
  for (int s = 0; s < 2; ++s) {
    const float p = std::max(0.0f, std::sin(w + (s == 0 ? 0.0f : math::kPi)));
    reach[s] = p * p;
    j.arms[s] = Mix(guard, punch, reach[s]);
  }
  j.legs[0] = {15, 8, 15};
  j.legs[1] = {-15, 8, 10};
  j.lean = 8;
  j.twist = 15 * (reach[0] - reach[1]);
  return j;
}

// Both arms forward along the line of a gun held in the right hand.
Joints Aim(float t) {
  Joints j;
  j.arms[1] = {88, -8, 0};
  j.arms[0] = {80, -30, 25};
  j.legs[0] = {8, 6, 8};
  j.legs[1] = {-8, 6, 8};
  j.twist = -10 + std::sin(t * 1.3f);
  j.headPitch = 5;
  return j;
}

Joints JointsFor(FigureMotion motion, float t, int variant) {
  switch (motion) {
    case FigureMotion::Walk: return Stride(t, 1.1f, 25, 35, 22, 15, 3);
    case FigureMotion::Run: return Stride(t, 0.7f, 45, 75, 40, 85, 12);
    case FigureMotion::Dance: return Dance(t, variant);
    case FigureMotion::Duck: return Duck(t);
    case FigureMotion::Fight: return Fight(t);
    case FigureMotion::Aim: return Aim(t);
    case FigureMotion::Idle: break;
  }
  return Idle(t);
}

class PartWriter {
 public:
  PartWriter(const Mat4& scale, std::vector<FigurePart>& out) : scale_(scale), out_(out) {}

  void Solid(Primitive shape, const Mat4& model, FigurePaint paint) {
    out_.push_back({shape, scale_ * model, paint});
  }
  // A rounded bar from a to b (frame coordinates), its ends overlapping the joints.
  void Segment(const Mat4& frame, Vec3 a, Vec3 b, float thickness, FigurePaint paint) {
    const Vec3 along = b - a;
    const float length = glm::length(along);
    if (length < 1e-5f) return;
    const Quat turn = glm::rotation(Vec3(0, 1, 0), along / length);
    const Mat4 model = glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(turn) *
                       glm::scale(Mat4(1.0f), Vec3(thickness, (length + thickness) * 0.5f, thickness));
    Solid(Primitive::Capsule, frame * model, paint);
  }

 private:
  Mat4 scale_;
  std::vector<FigurePart>& out_;
};

Mat4 Box(Vec3 centre, Vec3 size) {
  return glm::scale(glm::translate(Mat4(1.0f), centre), size);
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

FigureMotion FigurePose::MotionFromState(std::string_view stateName) {
  std::string name(stateName);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (Contains(name, "dance")) return FigureMotion::Dance;
  if (Contains(name, "duck") || Contains(name, "crouch") || Contains(name, "cover")) return FigureMotion::Duck;
  if (Contains(name, "fight") || Contains(name, "punch") || Contains(name, "boxing") ||
      Contains(name, "attack")) {
    return FigureMotion::Fight;
  }
  if (Contains(name, "aim") || Contains(name, "shoot")) return FigureMotion::Aim;
  if (Contains(name, "run") || Contains(name, "flee")) return FigureMotion::Run;
  if (Contains(name, "walk")) return FigureMotion::Walk;
  return FigureMotion::Idle;
}

std::string_view FigurePose::Name(FigureMotion motion) {
  switch (motion) {
    case FigureMotion::Walk: return "walk";
    case FigureMotion::Run: return "run";
    case FigureMotion::Dance: return "dance";
    case FigureMotion::Duck: return "duck";
    case FigureMotion::Fight: return "fight";
    case FigureMotion::Aim: return "aim";
    case FigureMotion::Idle: break;
  }
  return "idle";
}

void FigurePose::Build(FigureMotion motion, float time, float height, int variant,
                       std::vector<FigurePart>& out) {
  const Joints j = JointsFor(motion, time, variant);
  PartWriter write(glm::scale(Mat4(1.0f), Vec3(height / kReferenceHeight)), out);

  // Legs in the hips' frame, then the hips raised until the lowest foot is on the ground.
  Vec3 hips[2], knees[2], ankles[2];
  float reach = 0;
  for (int s = 0; s < 2; ++s) {
    const Limb& leg = j.legs[s];
    hips[s] = {Side(s) * kHipHalfWidth, 0, 0};
    knees[s] = hips[s] + Direction(leg.swing, leg.spread, Side(s)) * kThigh;
    ankles[s] = knees[s] + Direction(leg.swing - leg.bend, leg.spread, Side(s)) * kShin;
    reach = std::max(reach, -ankles[s].y);
  }
  const Mat4 pelvis = glm::rotate(glm::translate(Mat4(1.0f), Vec3(j.sway, reach + kAnkleHeight, 0)),
                                  0.3f * j.twist * math::kDeg2Rad, Vec3(0, 1, 0));
  write.Solid(Primitive::Box, pelvis * Box({0, 0.06f, 0}, {0.34f, 0.16f, 0.21f}), FigurePaint::Trousers);
  for (int s = 0; s < 2; ++s) {
    write.Segment(pelvis, hips[s], knees[s], kLegThickness, FigurePaint::Trousers);
    write.Segment(pelvis, knees[s], ankles[s], kLegThickness * 0.85f, FigurePaint::Trousers);
    write.Solid(Primitive::Box, pelvis * Box(ankles[s] + Vec3(0, -0.035f, 0.05f), {0.1f, 0.07f, 0.24f}),
                FigurePaint::Shoes);
  }

  // The upper body turns and leans about the hips.
  Mat4 upper = glm::rotate(pelvis, 0.7f * j.twist * math::kDeg2Rad, Vec3(0, 1, 0));
  upper = glm::rotate(upper, j.lean * math::kDeg2Rad, Vec3(1, 0, 0));
  write.Solid(Primitive::Box, upper * Box({0, 0.33f, 0}, {0.38f, 0.46f, 0.22f}), FigurePaint::Shirt);
  for (int s = 0; s < 2; ++s) {
    const Limb& arm = j.arms[s];
    const Vec3 shoulder{Side(s) * kShoulderHalfWidth, kShoulderHeight, 0};
    const Vec3 elbow = shoulder + Direction(arm.swing, arm.spread, Side(s)) * kUpperArm;
    const Vec3 wrist = elbow + Direction(arm.swing + arm.bend, arm.spread, Side(s)) * kForearm;
    write.Segment(upper, shoulder, elbow, kArmThickness * 1.1f, FigurePaint::Shirt);
    write.Segment(upper, elbow, wrist, kArmThickness, FigurePaint::Skin);
  }
  write.Solid(Primitive::Cylinder, upper * Box({0, 0.58f, 0}, {0.1f, 0.04f, 0.1f}), FigurePaint::Skin);
  const Mat4 head = glm::rotate(glm::translate(upper, Vec3(0, kHeadHeight, 0)),
                                j.headPitch * math::kDeg2Rad, Vec3(1, 0, 0));
  write.Solid(Primitive::Sphere, head * Box({0, 0, 0}, {0.22f, 0.26f, 0.24f}), FigurePaint::Skin);
  write.Solid(Primitive::Sphere, head * Box({0, 0.06f, -0.015f}, {0.235f, 0.17f, 0.25f}), FigurePaint::Hair);
}

}  // namespace engine
