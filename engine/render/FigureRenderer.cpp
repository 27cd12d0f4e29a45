/*
 * Turns one scene figure into coloured solids and tells the renderer which box they fill. Every
 * query first asks for bound bones: with them, parts, bounds and followed transform come from the
 * skeleton; without them, parts are posed from a motion name and moved into world space by the
 * object's own matrix. That name also supplies the variant number, so one string settles both
 * motion and dance.
 */
#include "engine/render/FigureRenderer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The last number in a name: "Dance3" -> 3, none -> 0.
int TrailingNumber(std::string_view name) {
  // Scans back past non-digits, then past digits, so text after the number is allowed: "run2_fast"
  // gives 2.
  size_t end = name.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  int value = 0;
  // At most six digits are read, which keeps the int from overflowing: "1234567" gives 123456.
  for (size_t i = begin; i < end && i < begin + 6; ++i) value = value * 10 + (name[i] - '0');
  return value;
}

const Animator* FindAnimator(const Component& c) {
  if (auto* own = c.GetComponent<Animator>()) return own;
  return c.GetComponentInParent<Animator>();
}

}  // namespace

ENGINE_REGISTER(FigureRenderer) {
  type.Field("height", &FigureRenderer::height)
      .Field("skinColor", &FigureRenderer::skinColor)
      .Field("hairColor", &FigureRenderer::hairColor)
      .Field("shirtColor", &FigureRenderer::shirtColor)
      .Field("trousersColor", &FigureRenderer::trousersColor)
      .Field("shoeColor", &FigureRenderer::shoeColor)
      .Field("pose", &FigureRenderer::pose)
      .Field("varyLooks", &FigureRenderer::varyLooks)
      .Field("rig", &FigureRenderer::rig);
}

FigureRenderer::FigureRenderer() {
  // The box a standing figure fills, for visibility.
  center = {0, 0.9f, 0};
  // Centred at 0.9, a height of 1.9 spans -0.05 to 1.85, a small margin around the default 1.8
  // figure.
  size = {0.9f, 1.9f, 0.9f};
}

std::string_view FigureRenderer::MotionSource() const {
  if (!pose.empty()) return pose;
  const Animator* animator = FindAnimator(*this);
  if (!animator || !animator->isActiveAndEnabled()) return {};
  std::string_view chosen;
  for (int layer = 0; layer < animator->layerCount(); ++layer) {
    if (layer > 0 && animator->GetLayerWeight(layer) <= 0) continue;
    const AnimatorStateInfo state = animator->GetCurrentStateInfo(layer);
    // The base layer is taken even if it names no motion, so its number still reaches the variant;
    // a higher layer replaces it only when its state maps to something other than Idle.
    if (layer == 0 || FigurePose::MotionFromState(state.name) != FigureMotion::Idle) chosen = state.name;
  }
  return chosen;
}

FigureMotion FigureRenderer::motion() const { return FigurePose::MotionFromState(MotionSource()); }

Color FigureRenderer::PaintColor(FigurePaint paint) const {
  static constexpr Color kSkins[] = {{0.96f, 0.8f, 0.69f, 1}, {0.87f, 0.68f, 0.55f, 1}, {0.71f, 0.52f, 0.39f, 1},
                                     {0.55f, 0.38f, 0.26f, 1}, {0.38f, 0.26f, 0.18f, 1}};
  static constexpr Color kHair[] = {{0.1f, 0.07f, 0.05f, 1}, {0.22f, 0.14f, 0.08f, 1}, {0.45f, 0.3f, 0.15f, 1},
                                    {0.8f, 0.65f, 0.35f, 1}, {0.55f, 0.55f, 0.55f, 1}, {0.55f, 0.2f, 0.1f, 1}};
  // Derived from the id alone, so a figure keeps its looks from frame to frame. Id 1 gives
  // 2654435761, which picks skin 1 (mod 5); shifted right by 8 it is 10368889, which picks hair 1
  // (mod 6).
  const uint64_t pick = InstanceId() * 2654435761u;  // spread neighbouring ids apart
  if (varyLooks && paint == FigurePaint::Skin) return kSkins[pick % std::size(kSkins)];
  if (varyLooks && paint == FigurePaint::Hair) return kHair[(pick >> 8) % std::size(kHair)];
  switch (paint) {
    case FigurePaint::Hair: return hairColor;
    case FigurePaint::Shirt: return shirtColor;
    case FigurePaint::Trousers: return trousersColor;
    case FigurePaint::Shoes: return shoeColor;
    case FigurePaint::Eyes: return Color{0.06f, 0.05f, 0.05f, 1};
    case FigurePaint::Skin: break;
  }
  return skinColor;
}

const FigureRig* FigureRenderer::Bones() const {
  const SceneObject* skeleton = rig.Get();
  if (!skeleton) return nullptr;
  // Binding happens on first use and again when the rig is another object, which is why const
  // callers need bones_ to be mutable.
  if (!bones_.BoundTo(skeleton)) bones_.Bind(*skeleton);
  return &bones_;
}

Bounds FigureRenderer::bounds() const {
  const FigureRig* skeleton = Bones();
  const SceneObject* hips = skeleton ? skeleton->hips() : nullptr;
  if (!hips) return Renderer::bounds();
  // As far as a limb reaches from the hips, whichever way the body lies.
  const Vec3 scaled = glm::abs(size * transform().lossyScale());
  // Half the longest scaled side serves all three axes, so turning the body cannot outgrow it: the
  // default size at scale 1 gives 0.95.
  const float reach = 0.5f * std::max({scaled.x, scaled.y, scaled.z});
  return {hips->transform().position(), Vec3(reach)};
}

const Transform* FigureRenderer::followedTransform() const {
  const FigureRig* skeleton = Bones();
  const SceneObject* hips = skeleton ? skeleton->hips() : nullptr;
  return hips ? &hips->transform() : nullptr;
}

// The box follows the hips, and the figure's own scale.
Renderer::BoundsKey FigureRenderer::BoundsStamp(bool stamps) const {
  const FigureRig* skeleton = Bones();
  const SceneObject* hips = skeleton ? skeleton->hips() : nullptr;
  if (!hips) return Renderer::BoundsStamp(stamps);
  // The box depends on the figure's scale and the hips' position, so both transform chains count
  // towards the stamp.
  const uint64_t stamp = stamps ? std::max(transform().ChainStamp(), hips->transform().ChainStamp()) : 0;
  return BoundsKey{stamp, hips, Vec3(0), size};
}

void FigureRenderer::BuildParts(float time, std::vector<FigurePart>& out) const {
  if (const FigureRig* skeleton = Bones()) {
    // Bone parts are already in world space, so this returns before the object's matrix would be
    // applied a second time.
    skeleton->Build(out);
    return;
  }
  const std::string_view source = MotionSource();
  // Parts already in the list belong to earlier callers; only those appended from here on are
  // transformed below.
  const size_t first = out.size();
  // People of a crowd keep their own step rather than marching in time.
  const float offset = static_cast<float>(InstanceId() % 97) * 0.137f;
  // The offset shifts only the phase of the motion: id 100 leaves remainder 3 and runs 0.411
  // seconds ahead.
  FigurePose::Build(FigurePose::MotionFromState(source), time + offset, height,
                    TrailingNumber(source), out);
  const Mat4 world = transform().localToWorldMatrix();
  for (size_t i = first; i < out.size(); ++i) out[i].model = world * out[i].model;
}

}  // namespace engine
