#pragma once
// A world with a UI event system over an 800 x 600 screen, and helpers that
// build elements and move fingers and the mouse.
#include <gtest/gtest.h>

#include "UiProbe.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"

namespace engine::test {

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Log::SetStderr(false);
    Input::SetBindings(nullptr);
    Input::Reset();
    TextInput::Clear();
    Screen::SetSize(800, 600);
  }
  void TearDown() override {
    Input::Reset();
    TextInput::Clear();
  }

  /// A screen canvas at scale 1: its units are pixels from the bottom-left.
  Canvas* MakeCanvas(const char* name = "Canvas") {
    Canvas* canvas = world.CreateObject(name)->AddComponent<Canvas>();
    canvas->FitToScreen();
    return canvas;
  }

  /// An element of `size` whose centre sits `center` from its parent's lower-left corner.
  SceneObject* MakeElement(const char* name, SceneObject& parent, Vec2 center, Vec2 size) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetParent(&parent.transform(), false);
    RectTransform& rt = RectTransform::Ensure(*o);
    rt.SetAnchorMin(Vec2(0));
    rt.SetAnchorMax(Vec2(0));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(center);
    return o;
  }

  /// An element with an image that catches pointers.
  SceneObject* MakeImage(const char* name, SceneObject& parent, Vec2 center, Vec2 size) {
    SceneObject* o = MakeElement(name, parent, center, size);
    o->AddComponent<Image>();
    return o;
  }

  PointerProbe* Probe(SceneObject& o, std::string label) {
    auto* p = o.AddComponent<PointerProbe>();
    p->journal = &journal;
    p->label = std::move(label);
    return p;
  }

  void Frame() {
    Input::BeginFrame(kFrame);
    world.Frame(kFrame);
  }
  void Down(int finger, Vec2 p) {
    Input::TouchDown(finger, p.x, p.y);
    Frame();
  }
  void MoveTo(int finger, Vec2 p) {
    Input::TouchMove(finger, p.x, p.y);
    Frame();
  }
  void Up(int finger, Vec2 p) {
    Input::TouchUp(finger, p.x, p.y);
    Frame();
  }
  void Tap(Vec2 p) {
    Down(0, p);
    Up(0, p);
  }
  void Mouse(Vec2 p) {
    Input::SetMousePosition(p);
    Frame();
  }

  World world;
  UiEventSystem events{world};
  std::vector<std::string> journal;
};

// Sees the plane z = 0 from the front: 100 pixels a unit, the screen's centre at the origin.
class FlatCamera : public UiCamera {
 public:
  void ScreenPointToRay(Vec2 p, Vec3& origin, Vec3& direction) const override {
    origin = Vec3((p - Vec2(400, 300)) / 100.0f, -10);
    direction = {0, 0, 1};
  }
  Vec2 WorldToScreenPoint(Vec3 w) const override { return Vec2(w) * 100.0f + Vec2(400, 300); }
};

}  // namespace engine::test
