/*
 * Registers Probe's fields and methods under text names, which lets the core tests call Invoke
 * with "Hit" or "Tick".
 */
#include "Probe.h"

namespace engine::test {

ENGINE_REGISTER(Probe) {
  type.Field("label", &Probe::label)
      .Field("speed", &Probe::speed)
      .Field("hits", &Probe::hits)
      .Field("target", &Probe::target)
      .Field("buddy", &Probe::buddy)
      .Field("targets", &Probe::targets)
      .Method("Hit", &Probe::Hit)
      .Method("Tick", &Probe::Tick)
      .Method("Add", &Probe::Add);
}

}  // namespace engine::test
