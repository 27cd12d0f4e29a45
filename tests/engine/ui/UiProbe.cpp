/*
 * Registers both probe types for reflection, giving MenuProbe the method names that bindings in
 * the UI tests look up.
 */
#include "UiProbe.h"

namespace engine::test {

ENGINE_REGISTER(PointerProbe) {}

ENGINE_REGISTER(MenuProbe) {
  type.Method("Play", &MenuProbe::Play)
      .Method("SetVolume", &MenuProbe::SetVolume)
      .Method("SetName", &MenuProbe::SetName)
      .Method("Quit", &MenuProbe::Quit)
      .Method("Move", &MenuProbe::Move)
      .Method("SelfDestruct", &MenuProbe::SelfDestruct);
}

}  // namespace engine::test
