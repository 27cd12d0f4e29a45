#pragma once
// Smoke and marks where the tyres slide: for each wheel a copy of the skid
// particle template sits at its contact point and emits while the tyre slides.
// The copies are made on the first slide, so the template may be set late.
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"

namespace engine {

class ParticleSystem;
class VehicleController;

class TyreMarks : public Behaviour {
  ENGINE_CLASS(TyreMarks, Behaviour)

 public:
  TemplateRef skidPs;              ///< the skid particle template (the game sets it)
  float particlesPerMetre = 2;     ///< of sliding
  float minSlideSpeed = 2;         ///< m/s of slide before marks show

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  ParticleSystem* EmitterFor(size_t wheel);
  Ref<VehicleController> vehicle_;
  std::vector<Ref<ParticleSystem>> emitters_;
  std::vector<float> owed_;        // fractions of particles carried to the next step
  bool missingLogged_ = false;
};

}  // namespace engine
