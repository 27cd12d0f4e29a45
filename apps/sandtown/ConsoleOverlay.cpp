/*
 * Draws the console session as a panel over the game. Update is called once per frame and only
 * reads the session: it hides the panel while the session is closed, builds it on first need, and
 * otherwise copies the visible lines and the typed line into two text objects. Build makes the
 * object tree, and the references it keeps tell Update whether the view still exists.
 */
#include "apps/sandtown/ConsoleOverlay.h"

#include <algorithm>
#include <string>

#include "engine/console/ConsoleSession.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace sandtown {
namespace {

using engine::Vec2;

constexpr int kFontSize = 16;
constexpr float kLineHeight = 19;
constexpr float kMargin = 8;
constexpr float kShare = 0.45f;  // of the window's height, from the top
constexpr int kAboveEverything = 32000;

// A child of `parent` between two heights of it (0 its bottom, 1 its top),
// less `inset` pixels on every side.
engine::SceneObject* Band(engine::World& world, engine::SceneObject& parent, const char* name, float from, float to,
                          Vec2 inset) {
  engine::SceneObject* o = world.CreateObject(name);
  o->transform().SetParent(&parent.transform(), false);
  engine::RectTransform& rt = engine::RectTransform::Ensure(*o);
  // The anchors span the parent's full width and the given part of its height; the inset then
  // moves the lower corner in and the upper corner back by the same amount.
  rt.SetAnchorMin(Vec2(0, from));
  rt.SetAnchorMax(Vec2(1, to));
  rt.SetPivot(Vec2(0));
  rt.SetOffsetMin(inset);
  rt.SetOffsetMax(-inset);
  return o;
}

void SetText(engine::Text& text, std::string value) {
  if (text.text != value) text.text = std::move(value);  // an unchanged text is not laid out again
}

}  // namespace

void ConsoleOverlay::Build() {
  engine::SceneObject* root = world_.CreateObject(kRootName);
  world_.DontDestroyOnLoad(*root);
  engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kAboveEverything;

  engine::SceneObject* back = Band(world_, *root, "Back", 1 - kShare, 1, Vec2(0));
  back->AddComponent<engine::Image>()->color = {0.02f, 0.03f, 0.05f, 0.82f};  // also takes the pointer's clicks

  // The output above a row for the line being typed.
  const float inputShare = (kLineHeight + 2 * kMargin) / (static_cast<float>(engine::Screen::height()) * kShare);
  // Begins where the input row ends. In a window 720 high the panel is 324 and the row 19 + 2 * 8
  // = 35, so the share is about 0.11.
  engine::Text* output = Band(world_, *back, "Output", inputShare, 1, Vec2(kMargin))->AddComponent<engine::Text>();
  output->alignment = engine::TextAnchor::LowerLeft;
  output->color = {0.85f, 0.9f, 0.85f, 1};
  engine::Text* input = Band(world_, *back, "Input", 0, inputShare, Vec2(kMargin, kMargin / 2))->AddComponent<engine::Text>();
  input->alignment = engine::TextAnchor::MiddleLeft;
  input->color = {1, 0.95f, 0.6f, 1};
  for (engine::Text* text : {output, input}) {
    text->fontSize = kFontSize;
    // The texts let the pointer through to the background image, which takes it for the whole
    // panel.
    text->raycastTarget = false;
  }
  root_ = root;
  output_ = output;
  input_ = input;
}

void ConsoleOverlay::Update() {
  if (!session_.open()) {
    // A console that was never opened has no view yet, and none is built just to hide it.
    if (root_ && root_->activeSelf()) root_->SetActive(false);
    return;
  }
  if (!root_ || !output_ || !input_) Build();
  if (!root_->activeSelf()) root_->SetActive(true);
  const float height = static_cast<float>(engine::Screen::height()) * kShare;
  // At a height of 720 this is (324 - 16 - 19) / 19 = 15.2, so 15 rows. A very low window still
  // asks for one, which also keeps a negative number out of the cast to an unsigned type.
  const auto rows = static_cast<size_t>(std::max(1.0f, (height - 2 * kMargin - kLineHeight) / kLineHeight));
  std::string shown;
  for (const std::string& line : session_.VisibleLines(rows)) shown += (shown.empty() ? "" : "\n") + line;
  SetText(*output_, std::move(shown));
  SetText(*input_, "> " + session_.inputLine() + "_");
}

}  // namespace sandtown
