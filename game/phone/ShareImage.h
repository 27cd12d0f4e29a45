#pragma once
// The phone camera's picture: captured from the finished frame at the end of
// a frame into the data folder, shown on the phone's share screen half a
// second later, and handed to the platform's share sheet on request.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/Screenshot.h"

namespace engine {
class RawImage;
class SceneObject;
}  // namespace engine

namespace game {

/// What the share sheet is handed: the picture, its text and its subject.
struct ShareIntent {
  std::string action = "android.intent.action.SEND";
  std::string stream;  ///< the picture's path
  std::string text;
  std::string subject;
  std::string type = "image/jpeg";
};

class ShareImage : public engine::Behaviour {
  ENGINE_CLASS(ShareImage, engine::Behaviour)

 public:
  /// Draws the frame as shown; tests put their own picture in its place.
  using Capturer = std::function<std::optional<engine::RgbaImage>(engine::World&)>;

  bool isProcessing = false;
  std::string shareText = "Snapped in Sandtown! #Sandtown #TownLife ";
  std::string gameLink = "Get the game: https://example.com/sandtown";
  std::string subject = "Best Game Ever";
  std::string imageName = "VornSelfie.jpg";
  engine::Ref<engine::RawImage> image;
  /// Shown on the share screen in place of the picture when the capture failed.
  engine::Ref<engine::SceneObject> failNotice;
  /// Full path of the last picture; empty until one was taken.
  std::string url;
  /// The prepared share, present once a picture was taken.
  std::optional<ShareIntent> intent;

  /// Starts a capture unless one is under way.
  void CaptureScreenShot();
  /// Shows the last capture on the phone's share screen.
  void ShowScreenShot();
  /// Hands the last picture to the share sheet; without one it does nothing.
  void ShareScreenShot();

  /// The capture used by every ShareImage; null puts back the renderer's.
  static void SetCapturer(Capturer capturer);

 private:
  engine::Sequence TakeScreenshot();
  /// Writes the picture beside its file and renames it into place, so a failed
  /// write leaves the previous picture whole.
  bool WritePicture(const std::string& path);
  ShareIntent BuildIntent() const;
  bool lastCaptureFailed_ = false;
};

}  // namespace game
