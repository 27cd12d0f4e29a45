/*
 * Defines the test components' shared journal, their creation snapshot and the field names that
 * content files use.
 */
#include "Gadget.h"

namespace engine::test {

// Created on first use and shared by the whole test program, so the fixture clears it before each
// test.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Copies the fields as they are now; a loader that filled them in later would leave the defaults
// here.
void Gadget::OnCreate() {
  speedAtCreate = speed;
  targetAtCreate = target.Get();
  Journal().push_back(label + ".OnCreate");
}

// The two snapshot fields are left out, so content files cannot set them.
ENGINE_REGISTER(Gadget) {
  type.Field("label", &Gadget::label)
      .Field("speed", &Gadget::speed)
      .Field("count", &Gadget::count)
      .Field("offset", &Gadget::offset)
      .Field("target", &Gadget::target)
      .Field("buddy", &Gadget::buddy)
      .Field("anyPart", &Gadget::anyPart)
      .Field("targets", &Gadget::targets)
      .Field("spawn", &Gadget::spawn)
      .Field("clip", &Gadget::clip)
      .Field("otherClip", &Gadget::otherClip);
}

ENGINE_REGISTER(Marker) { type.Field("id", &Marker::id); }

}  // namespace engine::test
