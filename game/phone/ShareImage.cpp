/*
 * Carries one picture from the capture request to the share screen in steps that hand over through
 * members. CaptureScreenShot starts the TakeScreenshot sequence, which writes the file and records
 * the outcome in url, intent and lastCaptureFailed_. ShowScreenShot runs later by name and reads
 * the file back from disk, while ShareScreenShot goes by intent alone. The pixels come from one
 * function shared by every instance, which SetCapturer can replace.
 */
#include "game/phone/ShareImage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ShareBridge.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"
#include "game/phone/IVorn.h"

namespace game {

ENGINE_REGISTER(ShareImage) {
  using Self = ShareImage;
  type.Field("isProcessing", &Self::isProcessing)
      .Field("shareText", &Self::shareText)
      .Field("gameLink", &Self::gameLink)
      .Field("subject", &Self::subject)
      .Field("imageName", &Self::imageName)
      .Field("image", &Self::image)
      .Field("failNotice", &Self::failNotice)
      .Field("url", &Self::url)
      .Method("CaptureScreenShot", &Self::CaptureScreenShot)
      .Method("ShowScreenShot", &Self::ShowScreenShot)
      .Method("ShareScreenShot", &Self::ShareScreenShot);
}

namespace {

namespace fs = std::filesystem;

constexpr float kShowDelay = 0.5f;
constexpr int kJpegQuality = 90;

// Both ways of failing log their own warning, so WritePicture can return false without logging
// again.
std::optional<engine::RgbaImage> RenderFrame(engine::World& world) {
  engine::RenderSystem* render = engine::RenderSystem::Of(world);
  if (!render) {
    engine::Log::Warning("no picture taken: nothing draws this world");
    return std::nullopt;
  }
  std::string error;
  std::optional<engine::RgbaImage> picture = render->Capture(error);
  if (!picture) engine::Log::Warning("no picture taken: ", error);
  return picture;
}

ShareImage::Capturer& CurrentCapturer() {
  static ShareImage::Capturer capturer = RenderFrame;
  return capturer;
}

// Empty only when the file cannot be opened; a file of zero length gives an empty vector and is
// left to the decoder.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// An empty std::function throws when called, so null is turned into RenderFrame here and
// WritePicture can call the capturer unchecked.
void ShareImage::SetCapturer(Capturer capturer) { CurrentCapturer() = capturer ? std::move(capturer) : RenderFrame; }

void ShareImage::CaptureScreenShot() {
  if (isProcessing) return;  // the first press's picture is still on its way
  StartSequence(TakeScreenshot());
}

engine::Sequence ShareImage::TakeScreenshot() {
  isProcessing = true;
  co_await engine::WaitEndOfFrame();  // the finished frame, without the hidden controls
  const std::string path = engine::Paths::DataDir() + "/" + imageName;
  lastCaptureFailed_ = !WritePicture(path);
  if (lastCaptureFailed_) {
    // An older picture may still lie there; it is not this one, so it is neither shown nor shared.
    url.clear();
    intent.reset();
  } else {
    // url has to be set first, because BuildIntent copies it into the stream.
    url = path;
    intent = BuildIntent();
  }
  // Scheduled after a failure too, so the share screen still opens and can show failNotice.
  Invoke("ShowScreenShot", kShowDelay);
  isProcessing = false;
}

bool ShareImage::WritePicture(const std::string& path) {
  std::optional<engine::RgbaImage> picture = CurrentCapturer()(world());
  if (!picture) return false;
  const fs::path target(path);
  // "VornSelfie.jpg" is first written as "VornSelfie.part.jpg" in the same folder, so the rename
  // below never has to cross file systems.
  const fs::path part = target.parent_path() / (target.stem().string() + ".part" + target.extension().string());
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (!engine::Screenshot::Save(*picture, part.string(), kJpegQuality)) {
    fs::remove(part, error);
    return false;
  }
  // The rename replaces an older picture of the same name in one step.
  fs::rename(part, target, error);
  if (error) {
    // Logged before the clean-up, since remove overwrites error.
    engine::Log::Error("picture not kept: cannot move ", part.string(), " to ", path, ": ", error.message());
    fs::remove(part, error);
    return false;
  }
  engine::Log::Info("picture taken: ", path);
  return true;
}

ShareIntent ShareImage::BuildIntent() const {
  ShareIntent i;
  i.stream = url;
  // Joined without a separator: shareText must bring its own trailing space, as the default does.
  i.text = shareText + gameLink;
  i.subject = subject;
  return i;
}

// The picture stays empty if the last capture failed, no url is set, or the file cannot be read or
// decoded. All these cases end alike: the view is hidden and the notice shown.
void ShareImage::ShowScreenShot() {
  std::optional<engine::RgbaImage> picture;
  if (!lastCaptureFailed_ && !url.empty())
    if (std::optional<std::vector<std::uint8_t>> bytes = ReadAll(url))
      picture = engine::Screenshot::Decode(*bytes, url);
  if (engine::RawImage* view = image.Get()) {
    if (picture) {
      // Made small; the decoder gives it the picture's size.
      auto texture = std::make_shared<engine::Texture>(50, 50);
      texture->name = imageName;
      // Only the pixels are moved out; the optional itself still holds a value, so the two
      // SetActive calls below still tell success from failure.
      texture->SetPixels(picture->width, picture->height, std::move(picture->pixels));
      view->texture = texture;
    } else {
      view->texture = nullptr;
    }
    view->object().SetActive(picture.has_value());
  }
  if (engine::SceneObject* notice = failNotice.Get()) notice->SetActive(!picture);
  if (IVorn* phone = GetComponent<IVorn>()) phone->ShowShareScreen(true);
}

void ShareImage::ShareScreenShot() {
  if (!intent) {
    engine::Log::Info("nothing to share: no picture taken yet");
    return;
  }
  if (engine::ShareBridge::ShareImage(intent->stream))
    engine::Log::Info("shared ", intent->stream, " as ", intent->type, " with \"", intent->text, "\" (", intent->subject, ")");
}

}  // namespace game
