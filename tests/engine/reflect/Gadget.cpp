/*
 * Registers the test gadgets' fields, property and methods under the names by which tests set,
 * read and call them, and defines the static state behind the lifecycle journal.
 */
#include "Gadget.h"

namespace engine::test {

// While this is null, Note writes nothing.
std::vector<std::string>* Gadget::journal = nullptr;
int Gadget::quietUpTo = 0;
int Gadget::madeCount = 0;

// `power` is registered as a property so that writes go through SetPower, which clamps to 0..100:
// 150 is stored as 100.
ENGINE_REGISTER(Gadget) {
  type.Field("flag", &Gadget::flag)
      .Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("label", &Gadget::label)
      .Field("size", &Gadget::size)
      .Field("offset", &Gadget::offset)
      .Field("weights", &Gadget::weights)
      .Field("turn", &Gadget::turn)
      .Field("tint", &Gadget::tint)
      .Field("mode", &Gadget::mode)
      .Field("plain", &Gadget::plain)
      .Field("target", &Gadget::target)
      .Field("buddy", &Gadget::buddy)
      .Field("numbers", &Gadget::numbers)
      .Field("targets", &Gadget::targets)
      .Property("power", &Gadget::power, &Gadget::SetPower)
      .Method("Fire", &Gadget::Fire)
      .Method("Add", &Gadget::Add)
      .Method("Half", &Gadget::Half)
      .Method("Greet", &Gadget::Greet)
      .Method("Lift", &Gadget::Lift)
      .Method("SetMode", &Gadget::SetMode)
      .Method("IsFlying", &Gadget::IsFlying);
}

// Only the additions are listed; the inherited fields, such as the label, come from Gadget's
// registration.
ENGINE_REGISTER(SuperGadget) { type.Field("boost", &SuperGadget::boost).Method("Boosted", &SuperGadget::Boosted); }

}  // namespace engine::test
