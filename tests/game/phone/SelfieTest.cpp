/*
 * Takes selfies through the phone and the share component and reads them back as files. The
 * constructor sets a fake capturer, which notes which HUD layers were active at the moment of
 * capture and returns a small picture whose red value tells one shot from another. A press on the
 * shutter passes through a short delay, the capture and, half a second later, the share screen,
 * and the lengths given to Run are chosen to stop between these. Tests steer the capturer through
 * red and failNext, and calls made directly on the share component skip the shutter delay.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Texture.h"
#include "game/player/Look.h"
#include "tests/game/phone/PhoneFixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

/// The phone in a data folder of its own, with a stand-in for the screen: a
/// picture of one colour, or nothing when the capture is to fail.
class SelfieTest : public PhoneFixture {
 protected:
  // The base constructor has already built the HUD, so the capturer can read its layers through
  // the fixture's pointers whenever it is called.
  SelfieTest() {
    std::string pattern = (fs::temp_directory_path() / "sandtown-selfie-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Paths::SetDataDir(dir);
    ShareImage::SetCapturer([this](engine::World&) -> std::optional<engine::RgbaImage> {
      ++captures;
      controlsInPicture = hud->selfieUi->activeSelf();
      logoInPicture = hud->logo->activeSelf();
      if (failNext) return std::nullopt;
      engine::RgbaImage image(8, 6);
      // Four bytes make one pixel, so this sets red and full opacity and leaves green and blue as
      // the image was created.
      for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = red;
        image.pixels[i + 3] = 255;
      }
      return image;
    });
  }

  ~SelfieTest() override {
    engine::Paths::SetDataDir("");
    std::error_code error;
    fs::remove_all(dir, error);
  }

  std::string Picture() const { return dir + "/VornSelfie.jpg"; }
  // A missing or unreadable picture gives -1, which no colour byte can be, so it cannot be
  // mistaken for a dark one.
  int RedOf(const std::string& path) const {
    std::optional<engine::RgbaImage> image = engine::Screenshot::Load(path);
    return image ? image->At(0, 0)[0] : -1;
  }
  // Folders are not counted, so the shared folder that sharing makes would not disturb the number.
  int FilesInDir() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += entry.is_regular_file();
    return n;
  }

  std::string dir;
  int captures = 0;
  // The first two start as the opposite of what a good capture records, so a capturer that never
  // ran cannot satisfy the shutter test.
  bool controlsInPicture = true, logoInPicture = false, failNext = false;
  std::uint8_t red = 200;
};

TEST_F(SelfieTest, OpeningOnTheRearLensTurnsToTheFrontWithTheZoomReset) {
  selfieCam->transform().SetLocalEulerAngles({0, 0, 0});  // rear lens
  selfieCam->fieldOfView = 40;
  // The slider is moved without telling its listeners, so any change of zoom comes from the phone
  // calls alone.
  hud->camSLider->SetValueWithoutNotify(0.7f);
  phone->OpenSelfieCamera(true);
  EXPECT_NEAR(selfieCam->transform().localEulerAngles().y, 180, 0.01f);
  EXPECT_FLOAT_EQ(selfieCam->fieldOfView, 60);
  EXPECT_FLOAT_EQ(hud->camSLider->value(), 0);
  EXPECT_FLOAT_EQ(motor->inverseDirection, -1);
  // The selfie layout stands in for the whole HUD.
  EXPECT_TRUE(hud->selfieUi->activeSelf());
  EXPECT_FALSE(hud->Hud->activeSelf());
  EXPECT_FALSE(hud->FPSControls->activeSelf());
  EXPECT_FALSE(weaponHolder->activeSelf()) << "no weapon floating in front of the selfie camera";

  hud->camSLider->SetValueWithoutNotify(0.5f);
  phone->SetCamZoom();
  // At 0 the view is 60 degrees wide, and half the slider's travel takes off 15.
  EXPECT_FLOAT_EQ(selfieCam->fieldOfView, 45);
  phone->SwitchCameraMode();  // to the rear lens
  EXPECT_NEAR(selfieCam->transform().localEulerAngles().y, 0, 0.01f);
  EXPECT_FLOAT_EQ(motor->inverseDirection, 1);
  EXPECT_FLOAT_EQ(selfieCam->fieldOfView, 60);

  phone->OpenSelfieCamera(false);
  EXPECT_FALSE(hud->selfieUi->activeSelf());
  EXPECT_TRUE(hud->Hud->activeSelf());
  EXPECT_TRUE(hud->FPSControls->activeSelf());
  EXPECT_FALSE(hud->Map->activeSelf()) << "the map stays closed";
  EXPECT_TRUE(weaponHolder->activeSelf());
}

TEST_F(SelfieTest, ClosingTheSelfieCameraGivesTheViewBackAtThePitchItHadWhenItOpened) {
  // The fixture gives the player no Look, so one is added here. The test runs no frames, and so
  // only the phone's calls and the test itself change the pitch.
  auto* look = player->fpsCam->object().AddComponent<Look>();
  player->look = look;
  look->pitch = look->fPitch = 10;
  phone->OpenSelfieCamera(true);
  look->pitch = look->fPitch = -70;  // the zoom slider dragged up turns the view up meanwhile
  phone->SwitchCameraMode();
  phone->OpenSelfieCamera(false);
  EXPECT_FLOAT_EQ(look->pitch, 10);
  EXPECT_FLOAT_EQ(look->fPitch, 10);
  look->pitch = 30;  // later turning is the player's own again
  // Closing a camera that is already closed must leave the view alone. The stored pitch of 10 is
  // used up by the first close, so 30 stays.
  phone->OpenSelfieCamera(false);
  EXPECT_FLOAT_EQ(look->pitch, 30);
}

TEST_F(SelfieTest, TheShutterWritesTheFinishedFrameWithTheLogoAndWithoutTheControls) {
  phone->OpenSelfieCamera(true);
  phone->CapturePhoto();
  // Two frames stop at 0.04 s, short of the shutter's delay, and the next two reach 0.08 s and
  // pass it.
  Run(0.04f);
  EXPECT_EQ(captures, 0) << "the shutter waits 0.05 s";
  Run(0.04f);
  EXPECT_EQ(captures, 1);
  EXPECT_FALSE(controlsInPicture);
  EXPECT_TRUE(logoInPicture);
  Run(0.12f);
  EXPECT_TRUE(hud->selfieUi->activeSelf()) << "the controls come back";
  EXPECT_FALSE(hud->logo->activeSelf());
  EXPECT_EQ(RedOf(Picture()), 200);
  EXPECT_EQ(share->url, Picture());
  ASSERT_TRUE(share->intent);
  EXPECT_EQ(share->intent->text, share->shareText + share->gameLink);
  EXPECT_EQ(share->intent->type, "image/jpeg");

  // The clock now stands at 0.6 s. The capture came before 0.08 s, so its half second has run out
  // by then.
  Run(0.4f);  // shown half a second after the capture
  EXPECT_TRUE(phone->viewPic->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the share screen stops time";
  ASSERT_TRUE(share->image->texture);
  // Eight is the width of the fake picture, so the screen shows the shot just taken.
  EXPECT_EQ(share->image->texture->width(), 8);
  EXPECT_FALSE(share->failNotice->activeSelf());
  phone->ShowShareScreen(false);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SelfieTest, ThePictureIsTakenAtTheEndOfTheFrameAndASecondPressMeanwhileIsIgnored) {
  share->CaptureScreenShot();
  // No frame runs between the two presses, so the first is still being processed when the second
  // comes.
  share->CaptureScreenShot();
  EXPECT_TRUE(share->isProcessing);
  EXPECT_FALSE(fs::exists(Picture())) << "nothing before the frame is finished";
  Run(kFrame);
  EXPECT_FALSE(share->isProcessing);
  EXPECT_EQ(captures, 1);
  // A different red makes the second shot recognisable in a file of the same name.
  red = 90;
  share->CaptureScreenShot();
  Run(kFrame);
  EXPECT_EQ(RedOf(Picture()), 90) << "the second picture replaced the first";
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(SelfieTest, AFailedCaptureKeepsTheOldPictureAndTheShareScreenSaysSo) {
  share->CaptureScreenShot();
  Run(0.6f);
  // The share screen has stopped game time. Closing it sets time going again, which the waits
  // after the next capture rely on.
  phone->ShowShareScreen(false);
  ASSERT_EQ(RedOf(Picture()), 200);

  failNext = true;
  share->CaptureScreenShot();
  Run(0.6f);
  EXPECT_EQ(RedOf(Picture()), 200) << "the old picture stays whole";
  EXPECT_EQ(FilesInDir(), 1) << "no half-written file beside it";
  // The first capture had filled both the path and the intent. The failed one empties them, so the
  // older picture cannot be shared in its place.
  EXPECT_TRUE(share->url.empty());
  EXPECT_FALSE(share->intent) << "nothing to share";
  EXPECT_TRUE(phone->viewPic->activeSelf());
  EXPECT_TRUE(share->failNotice->activeSelf());
  EXPECT_FALSE(share->image->object().activeSelf()) << "the old picture is not passed off as the new one";
  phone->SharePhoto();  // does nothing, and says so in the log
  EXPECT_FALSE(fs::exists(dir + "/shared"));
}

TEST_F(SelfieTest, SharingBeforeAnyPictureDoesNothingAndAfterOneHandsItOver) {
  phone->SharePhoto();
  EXPECT_FALSE(fs::exists(dir + "/shared"));
  share->CaptureScreenShot();
  // One frame is enough for the file to exist, so sharing does not depend on the share screen
  // having opened.
  Run(kFrame);
  phone->SharePhoto();
  EXPECT_TRUE(fs::exists(dir + "/shared/VornSelfie.jpg"));
}

}  // namespace
}  // namespace game::test
