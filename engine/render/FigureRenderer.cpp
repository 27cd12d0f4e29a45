#include "engine/render/FigureRenderer.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The last number in a name: "Dance3" -> 3, none -> 0.
int TrailingNumber(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  int value = 0;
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
      .Field("rig", &FigureRenderer::rig);
}

FigureRenderer::FigureRenderer() {
  // The box a standing figure fills, for visibility.
  center = {0, 0.9f, 0};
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
    if (layer == 0 || FigurePose::MotionFromState(state.name) != FigureMotion::Idle) chosen = state.name;
  }
  return chosen;
}

FigureMotion FigureRenderer::motion() const { return FigurePose::MotionFromState(MotionSource()); }

Color FigureRenderer::PaintColor(FigurePaint paint) const {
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
  if (!bones_.BoundTo(skeleton)) bones_.Bind(*skeleton);
  return &bones_;
}

Bounds FigureRenderer::bounds() const {
  const FigureRig* skeleton = Bones();
  const SceneObject* hips = skeleton ? skeleton->hips() : nullptr;
  if (!hips) return Renderer::bounds();
  // As far as a limb reaches from the hips, whichever way the body lies.
  const Vec3 scaled = glm::abs(size * transform().lossyScale());
  const float reach = 0.5f * std::max({scaled.x, scaled.y, scaled.z});
  return {hips->transform().position(), Vec3(reach)};
}

void FigureRenderer::BuildParts(float time, std::vector<FigurePart>& out) const {
  if (const FigureRig* skeleton = Bones()) {
    skeleton->Build(out);
    return;
  }
  const std::string_view source = MotionSource();
  const size_t first = out.size();
  // People of a crowd keep their own step rather than marching in time.
  const float offset = static_cast<float>(InstanceId() % 97) * 0.137f;
  FigurePose::Build(FigurePose::MotionFromState(source), time + offset, height,
                    TrailingNumber(source), out);
  const Mat4 world = transform().localToWorldMatrix();
  for (size_t i = first; i < out.size(); ++i) out[i].model = world * out[i].model;
}

}  // namespace engine
