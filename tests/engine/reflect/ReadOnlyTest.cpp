/*
 * Registers a small component with a plain field and a value computed from it, then checks that
 * the computed one can be read, refuses writes and does not get in the way of copying.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class Odometer : public Behaviour {
  ENGINE_CLASS(Odometer, Behaviour)
 public:
  float travelled = 0;
  float remaining() const { return 100 - travelled; }
};
ENGINE_REGISTER(Odometer) {
  type.Field("travelled", &Odometer::travelled).ReadOnly("remaining", &Odometer::remaining);
}

TEST(ReadOnlyFieldTest, IsReadableButRefusesWritesAndIsNotCopied) {
  Log::SetStderr(false);
  World world;
  auto* odo = world.CreateObject("car")->AddComponent<Odometer>();
  odo->travelled = 30;
  const FieldInfo* field = Odometer::StaticType().FindField("remaining");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->readOnly);
  // 100 - 30 gives 70, computed by the getter on each read.
  EXPECT_EQ(field->get(*odo), Value(70.0f));
  std::string error;
  EXPECT_FALSE(field->set(*odo, Value(5.0f), error));
  EXPECT_NE(error.find("read-only"), std::string::npos);

  LogCapture capture;
  SceneObject* copy = world.Instantiate(odo->object());
  EXPECT_EQ(copy->GetComponent<Odometer>()->travelled, 30);
  // Instantiate has to skip the read-only field; trying to write it would be refused and could
  // leave a line here.
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace engine::test
