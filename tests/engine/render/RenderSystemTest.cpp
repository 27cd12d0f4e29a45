// A world's drawing as the game uses it: headless it makes no GL context
// until a picture is asked for; screenshots and the debug switch from the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugView.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"
#include "TestTempPath.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A world with a main camera five units back from a red crate at the origin, and a render system
// attached. Attaching makes no GL context, so SetUp needs no skip; the tests that want a picture
// ask HaveGl first.
class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    RenderSettings::Reset();
    Screen::SetSize(96, 64);
    SceneObject* eye = world.CreateObject("Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -5});
    eye->AddComponent<Camera>();
    auto* box = world.CreateObject("Crate")->AddComponent<MeshRenderer>();
    box->material().SetColor("_Color", {1, 0, 0, 1});
    render = &RenderSystem::Attach(world);
    dir = TestTempPath("render-system");
    fs::create_directories(dir);
  }
  void TearDown() override {
    DebugView::SetEnabled(false);
    // The screen size and the debug switch are static and outlive the world, so both are put back
    // for later tests.
    Screen::SetSize(1280, 720);
  }
  // Runs console lines; the error lines they gave.
  std::vector<std::string> Run(std::initializer_list<const char*> lines) {
    // Each call makes a fresh console. The errors are this call's alone, while printed goes on
    // growing through the whole test. The console is declared after errors, which its callback
    // writes to, and so is destroyed first.
    std::vector<std::string> errors;
    Console console([&](const std::string& line) { printed.push_back(line); },
                    [&](const std::string& line) { errors.push_back(line); });
    for (const char* line : lines) console.Submit(line);
    // The lines are submitted in order and handled by the time Update returns, so both callbacks
    // have run before the errors are returned.
    console.Update();
    return errors;
  }
  // Finds out by taking a real picture, which creates the context. A test that checks for the
  // absence of a context must therefore not call it.
  bool HaveGl() {
    std::string error;
    return render->Capture(error).has_value();
  }

  World world;
  // Refers to the system Attach returned for world; the fixture does not own it.
  RenderSystem* render = nullptr;
  fs::path dir;
  std::vector<std::string> printed;
};

TEST_F(RenderSystemTest, HeadlessFramesMakeNoGlContext) {
  for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
  EXPECT_EQ(render->frameRenderer(), nullptr);
  EXPECT_FALSE(render->drawsEveryFrame());
  EXPECT_EQ(&RenderSystem::Attach(world), render) << "one per world";
}

TEST_F(RenderSystemTest, ScreenshotCommandWritesThePictureOfTheScreenSize) {
  if (!HaveGl()) GTEST_SKIP() << "no offscreen OpenGL on this machine";
  const fs::path png = dir / "shot.png", jpg = dir / "shot.JPG";
  // The fixture never empties dir, so a picture left from an earlier run would satisfy the exists
  // checks below.
  fs::remove(png);
  fs::remove(jpg);
  const std::string pngLine = "screenshot " + png.string(), jpgLine = "screenshot " + jpg.string();
  EXPECT_TRUE(Run({pngLine.c_str(), jpgLine.c_str()}).empty());
  ASSERT_TRUE(fs::exists(png));
  ASSERT_TRUE(fs::exists(jpg));
  std::optional<RgbaImage> image = Screenshot::Load(png.string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 96);
  EXPECT_EQ(image->height, 64);
  // The centre of a 96 x 64 picture, where the camera looks straight at the crate. Lighting shades
  // the red, so only a lower bound is asked for.
  const std::uint8_t* middle = image->At(48, 32);
  EXPECT_GT(middle[0], 100) << "the red crate in the middle";
  EXPECT_LT(middle[1], 40);

  // A new screen size gives pictures of that size.
  Screen::SetSize(40, 30);
  // Writes over the first PNG, so the new width also proves that the file was replaced.
  EXPECT_TRUE(Run({pngLine.c_str()}).empty());
  EXPECT_EQ(Screenshot::Load(png.string())->width, 40);
}

TEST_F(RenderSystemTest, ScreenshotCommandReportsWhatWentWrong) {
  if (!HaveGl()) GTEST_SKIP() << "no offscreen OpenGL on this machine";
  const std::string bmp = "screenshot " + (dir / "shot.bmp").string();
  const std::string nowhere = "screenshot " + (dir / "no/such/folder/shot.png").string();
  // A missing argument, an unsupported extension and a missing folder. Each line is run alone, so
  // the single error counted belongs to it.
  for (const char* line : {"screenshot", bmp.c_str(), nowhere.c_str()}) {
    const std::vector<std::string> errors = Run({line});
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_NE(errors[0].find("screenshot"), std::string::npos) << errors[0];
  }
}

TEST_F(RenderSystemTest, DebugCommandSwitchesTheDebugView) {
  EXPECT_TRUE(Run({"debug on"}).empty());
  EXPECT_TRUE(DebugView::enabled());
  // Without an argument the command prints the state. The first "debug" still finds what the
  // earlier console switched on, which shows that the state lives outside the console; switching
  // itself prints nothing.
  EXPECT_TRUE(Run({"debug", "debug off", "debug"}).empty());
  EXPECT_FALSE(DebugView::enabled());
  EXPECT_EQ(printed, (std::vector<std::string>{"on", "off"}));
  EXPECT_EQ(Run({"debug maybe"}).size(), 1u);
}

TEST_F(RenderSystemTest, RenderSettingsAreAConsoleTarget) {
  // A colour is given as four numbers with commas and an enum by its name, but get prints the enum
  // as a number, so Linear comes back as "1".
  EXPECT_TRUE(Run({"set RenderSettings.ambientLight 0.1,0.2,0.3,1", "set RenderSettings.fogMode Linear",
                   "get RenderSettings.fogMode"})
                  .empty());
  EXPECT_EQ(RenderSettings::ambientLight, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
  EXPECT_EQ(printed, (std::vector<std::string>{"1"})) << "enums read as their number";
  // TearDown does not reset these static settings, so the changed ambient light and fog mode would
  // reach later tests.
  RenderSettings::Reset();
}

}  // namespace
}  // namespace engine::test
