// The quality presets as content gives them, and what a bad file does.
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine::test {
namespace {

// QualitySettings keeps its presets and errors in static state shared by the whole process, so the
// destructor resets it even when an ASSERT ended the test early.
class QualitySettingsTest : public ::testing::Test {
 protected:
  QualitySettingsTest() { Log::SetStderr(false); }
  ~QualitySettingsTest() override { QualitySettings::Reset(); }
};

TEST_F(QualitySettingsTest, TheGamesPresetsRiseFromLowestToHighWithTheMenusLevels) {
  ASSERT_TRUE(QualitySettings::LoadFile(SANDTOWN_SOURCE_DIR "/content/settings/quality.json"))
      << QualitySettings::Errors().front();
  const QualityPreset &lowest = QualitySettings::Preset(5), &high = QualitySettings::Preset(8);
  EXPECT_EQ(lowest.shadowResolution, 0);
  EXPECT_GT(high.shadowResolution, 0);
  EXPECT_FALSE(high.softShadows);  // hard at the top
  // Levels 6, 7 and 8 are compared with the one beneath and share their names with levels 1, 2 and
  // 3. The draw distance must grow at each step, while layer 16's cull distance may stay equal.
  for (int level = 6; level <= 8; ++level) {
    const QualityPreset &p = QualitySettings::Preset(level), &below = QualitySettings::Preset(level - 1);
    EXPECT_GT(p.drawDistance, below.drawDistance) << level;
    EXPECT_GE(p.layerCullDistances[16], below.layerCullDistances[16]) << level;
    EXPECT_EQ(QualitySettings::Preset(level - 5).name, p.name) << "the progress component's levels 1 to 3";
  }
  EXPECT_EQ(QualitySettings::Preset(0).name, QualitySettings::Preset(7).name);
  EXPECT_EQ(QualitySettings::Preset(4).name, QualitySettings::Preset(3).name);  // left out: the one below

  QualitySettings::SetQualityLevel(8);
  QualitySettings::shadows = ShadowQuality::HardOnly;
  EXPECT_TRUE(QualitySettings::ShadowsDrawn());
  // The shadows setting is still HardOnly here; both it and the preset's resolution have to allow
  // shadows.
  QualitySettings::SetQualityLevel(5);
  EXPECT_FALSE(QualitySettings::ShadowsDrawn());  // the preset has none
  // A level beyond the last is clamped to 8 rather than refused.
  QualitySettings::SetQualityLevel(99);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 8);
}

TEST_F(QualitySettingsTest, BadEntriesAreReportedAndLeftOutAndTheGoodOnesStay) {
  // Each fault counts separately. The third text has three: layer 40, a layer key that is not a
  // number, and the unknown "wobble". The fourth maps level 3 to level 6, which has no preset.
  const struct {
    const char* text;
    size_t errors;
  } cases[] = {
      {R"({"levels": [{"level": 2, "drawDistance": -5, "shadowResolution": 1.5}]})", 2},
      {R"({"levels": [{"level": 12}, {"name": "no level"}]})", 3},  // and no presets at all
      {R"({"levels": [{"level": 1, "layerCullDistances": {"40": 10, "x": 1}, "wobble": true}]})", 3},
      {R"({"levels": [{"level": 1}], "sameAs": {"3": 6}})", 1},
      {R"({"levels": 3})", 1},
      {"not json", 1},
  };
  for (const auto& c : cases) {
    // Clears the previous text's presets and errors, which would otherwise blur this count.
    QualitySettings::Reset();
    EXPECT_FALSE(QualitySettings::LoadText(c.text, "test"));
    EXPECT_EQ(QualitySettings::Errors().size(), c.errors) << c.text;
  }
  QualitySettings::Reset();
  // LoadText returns false because of the zero distance, yet the preset is kept, with the default
  // standing in for the rejected value.
  EXPECT_FALSE(QualitySettings::LoadText(R"({"levels": [{"level": 3, "name": "Kept", "drawDistance": 0}]})", "test"));
  EXPECT_EQ(QualitySettings::Preset(3).name, "Kept");
  EXPECT_EQ(QualitySettings::Preset(3).drawDistance, QualityPreset{}.drawDistance);
}

}  // namespace
}  // namespace engine::test
