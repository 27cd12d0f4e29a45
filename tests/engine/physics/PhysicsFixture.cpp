/*
 * Registers ContactProbe with its label as the one named field.
 */
#include "PhysicsFixture.h"

namespace engine::test {

ENGINE_REGISTER(ContactProbe) { type.Field("label", &ContactProbe::label); }

}  // namespace engine::test
