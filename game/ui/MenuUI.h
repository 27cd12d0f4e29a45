#pragma once
// The main menu: a random backdrop and character, the stored settings read
// (with this device's defaults) and applied to the progress component, the
// renderer's quality and shadows and the render scale, the settings panel
// (quality buttons with their highlight, resolution and sensitivity sliders,
// shadows, frame-rate counter and slow-motion-kill toggles; the sliders take
// effect when the panel closes), the character screen, play, quit, and the
// social and privacy links, whose addresses are content.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class RectTransform;
class SceneObject;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class MenuUI : public engine::Behaviour {
  ENGINE_CLASS(MenuUI, engine::Behaviour)

 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;

  engine::Ref<engine::Toggle> shadowTGL, fpsToggle, SMKToggle;
  engine::Ref<engine::Slider> ResSlider, senSlider;
  engine::Ref<engine::RectTransform> qualitySelecter;
  std::vector<ObjectRef> backs;
  std::vector<ObjectRef> peeps;
  ObjectRef CharacterScreen;
  ObjectRef controlsPage;
  engine::Ref<engine::Animator> anim;
  /// The addresses the link buttons open.
  std::string twitterUrl, youTubeUrl, instagramUrl, privacyUrl;

  /// The engine's quality level of a menu quality (1 to 3 give 6 to 8).
  static constexpr int kEngineLevelOffset = 5;

  void Play();
  void OpenCharSelectionMenu();
  void CloseCharacterScreen();
  /// The settings' controls page (key and controller bindings).
  void ShowControls(bool show);
  /// Opens or closes the settings panel; closing applies the two sliders.
  void ShowSettings(bool show);
  void Exit();
  /// Quality 1 to 3: engine preset, draw distance, highlight, stored choice.
  void SetQuality(int id);
  void SetShadows();
  void SetFPS();
  void SetSlowMoKills();
  void OpenTwitter();
  void OpenYT();
  void OpenInstagram();
  void OpenPrivacy();

  /// Stores the option and draws the 3D scene at its size (0 full, 1 half, 2 three quarters).
  void ApplyResolution(int opt);
  void ApplySensitivity(float value);
  void ApplyShadows(bool on);
  void ApplyFPS(bool on);
  void ApplySlowMoKills(bool on);
  /// Reads the six stored settings, with this device's defaults, and applies them.
  void LoadSettings();

  /// The render scale of a resolution option for a screen of this height:
  /// the height capped at 1080, then halved (1) or three quarters (2).
  static float RenderScaleOf(int opt, float screenHeight);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void ShowOneOf(const std::vector<ObjectRef>& objects);
  void OpenLink(const std::string& url, const char* what);
};

}  // namespace game
