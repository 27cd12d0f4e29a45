/*
 * Registers a small component with two limited number fields, then sets them through their
 * FieldInfo, first from Values and then from JSON, checking the result, the error text and the
 * field after a refusal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/LoadContext.h"

namespace engine::test {
namespace {

class Gauge : public Behaviour {
  ENGINE_CLASS(Gauge, Behaviour)
 public:
  int level = 1;
  float speed = 2;
};
// Each Range limits the Field named just before it in the chain, so level takes 0 to 5 and speed 0
// to 10.
ENGINE_REGISTER(Gauge) { type.Field("level", &Gauge::level).Range(0, 5).Field("speed", &Gauge::speed).Range(0, 10); }

// Loading needs a context, but plain numbers refer to nothing, so both lookups can answer null.
class NoReferences : public LoadContext {
 public:
  Object* ResolveReference(std::string_view, const std::function<bool(Object*)>&, std::string&) override {
    return nullptr;
  }
  std::shared_ptr<void> ResolveAsset(std::type_index, std::string_view, std::string&) override { return nullptr; }
};

// A limited field takes what lies within its range, from the console and from
// content, and refuses the rest with a message, keeping its value.
TEST(RangeTest, ALimitedFieldRefusesWhatItCannotMean) {
  Log::SetStderr(false);
  World world;
  auto* gauge = world.CreateObject("gauge")->AddComponent<Gauge>();
  const FieldInfo& level = *Gauge::StaticType().FindField("level");
  const FieldInfo& speed = *Gauge::StaticType().FindField("speed");
  struct Case {
    const FieldInfo* field;
    Value value;
    bool taken;
  };
  // Both ends of level's range count as inside. One gauge serves all cases, so their order
  // matters: level is 0 when 99 is tried, and speed 9.5 when 3e38 is.
  for (const Case& c : {Case{&level, Value(5), true}, Case{&level, Value(0), true}, Case{&level, Value(99), false},
                        Case{&level, Value(-1), false}, Case{&level, Value(2147483647), false},
                        Case{&speed, Value(9.5f), true}, Case{&speed, Value(3e38f), false},
                        Case{&speed, Value(-0.5f), false}}) {
    std::string error;
    // Read anew for each case, since accepted ones change the gauge.
    Value before = c.field->get(*gauge);
    EXPECT_EQ(c.field->set(*gauge, c.value, error), c.taken) << c.field->name << " " << c.value.ToString();
    if (!c.taken) {
      EXPECT_NE(error.find("is outside"), std::string::npos) << error;
      EXPECT_EQ(c.field->get(*gauge), before);
    }
  }
  NoReferences context;
  std::string error;
  EXPECT_FALSE(level.load(*gauge, nlohmann::json(6), context, error));
  EXPECT_EQ(error, "6 is outside 0 to 5");
  EXPECT_TRUE(level.load(*gauge, nlohmann::json(3), context, error));
  EXPECT_EQ(gauge->level, 3);
}

}  // namespace
}  // namespace engine::test
