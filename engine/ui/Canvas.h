#pragma once
// The root of a UI: everything under its object is drawn and takes pointer
// input as one layer. A screen-space canvas covers the screen; its world
// space is the screen in pixels (origin at the bottom-left), and its own
// units are pixels divided by its scale, which can follow the screen size
// from a reference resolution. A world-space canvas is placed in the town
// like any object, with its size from its RectTransform.
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class RectTransform;
class UiCamera;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class CanvasScaleMode {
  ConstantPixelSize,   ///< scale = scaleFactor
  ScaleWithScreenSize  ///< scale fits referenceResolution to the screen
};

template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"ScreenSpace", "WorldSpace"};
};
template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

class Canvas : public Behaviour {
  ENGINE_CLASS(Canvas, Behaviour)

 public:
  ~Canvas() override;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  /// Screen-space canvases with a higher order are drawn on top.
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{800, 600};
  /// 0 matches the reference width, 1 its height, in between a blend.
  float matchWidthOrHeight = 0;

  RectTransform& rectTransform() const;
  /// The outermost canvas this one is under (itself at the root).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }
  /// Screen pixels per canvas unit for a screen-space canvas.
  float ScreenScale() const;
  /// Sizes and places a root screen-space canvas over the screen. The event
  /// system and the draw list call it every frame.
  void FitToScreen();

  /// The camera that sees a world-space canvas, for pointer input (not owned).
  void SetWorldCamera(const UiCamera* camera) { worldCamera_ = camera; }
  const UiCamera* worldCamera() const { return worldCamera_; }
  /// The camera to convert screen points with for an element: its root
  /// canvas's camera when that is in world space, else null.
  static const UiCamera* EventCameraFor(const SceneObject& element);

  /// Every created canvas of every world, in order of creation.
  static const std::vector<Canvas*>& All();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Unregister();
  const UiCamera* worldCamera_ = nullptr;
  bool registered_ = false;
};

}  // namespace engine
