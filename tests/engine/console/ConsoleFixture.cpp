/*
 * Binds the fields and methods of Gauge and the id of Marker to text names, so that they can be
 * reached by name at run time.
 */
#include "ConsoleFixture.h"

namespace engine::test {

ENGINE_REGISTER(Gauge) {
  type.Field("level", &Gauge::level)
      .Field("count", &Gauge::count)
      .Field("label", &Gauge::label)
      .Field("offset", &Gauge::offset)
      .Field("turn", &Gauge::turn)
      .Field("target", &Gauge::target)
      .Field("buddy", &Gauge::buddy)
      .Field("hits", &Gauge::hits)
      .Method("Hit", &Gauge::Hit)
      .Method("Add", &Gauge::Add)
      .Method("Greet", &Gauge::Greet);
}

ENGINE_REGISTER(Marker) { type.Field("id", &Marker::id); }

}  // namespace engine::test
