// Pictures in content as texture assets: named by their content path, which
// is what a material's "_MainTex" takes, so a texture handed out at run time
// (a person's clothes) can be put on a material.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Assets.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Texture.h"
#include "TestTempPath.h"

namespace engine::test {
namespace {

TEST(TextureAssetTest, LoadsAPictureNamedByItsContentPathAndRefusesWhatIsNone) {
  const std::string saved = ContentRoot::Path();
  const std::filesystem::path root = TestTempPath("texture-assets");
  std::filesystem::create_directories(root / "textures");
  RgbaImage picture(8, 4);
  ASSERT_TRUE(Screenshot::Save(picture, (root / "textures/cloth.png").string()));
  {
    std::ofstream((root / "textures/broken.png").string()) << "not a picture";
  }
  ContentRoot::Set(root.string());
  Assets::ClearCache();

  auto texture = Assets::Load<Texture>("textures/cloth.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->name, "textures/cloth.png");
  EXPECT_EQ(texture->width(), 8);
  EXPECT_EQ(texture->height(), 4);
  for (const char* bad : {"textures/broken.png", "textures/missing.png"}) {
    LogCapture log;
    EXPECT_FALSE(Assets::Load<Texture>(bad)) << bad;
    EXPECT_FALSE(log.Lines().empty()) << bad;
  }
  Assets::ClearCache();
  ContentRoot::Set(saved);
}

}  // namespace
}  // namespace engine::test
