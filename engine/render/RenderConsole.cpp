/*
 * Puts the renderer within reach of the console through two commands and two targets, whose fields
 * pair a getter with a setter where writing is allowed. The getters read the live settings, or
 * look up the current world, when they are called instead of holding a copy. FieldCodec converts
 * to and from the console's Value, and a setter returns false when that conversion fails.
 */
#include "engine/render/RenderConsole.h"

#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/core/World.h"
#include "engine/render/DebugView.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

using Args = std::vector<Token>;

// Takes exactly one argument. HasCurrent is asked before Current, so having no world at all ends
// in the same message as a world without a RenderSystem.
void TakeScreenshot(Console& console, const Args& args) {
  if (args.size() != 1) return console.Fail("screenshot: usage: screenshot FILE (.png, .jpg or .jpeg)");
  RenderSystem* render = World::HasCurrent() ? RenderSystem::Of(World::Current()) : nullptr;
  if (!render) return console.Fail("screenshot: this world has no renderer");
  std::string error;
  if (!render->SaveScreenshot(args[0].text, error)) console.Fail("screenshot: " + error);
}

// Without an argument it prints the state. The words are matched exactly, so "ON" changes nothing
// and shows the usage.
void Debug(Console& console, const Args& args) {
  if (args.empty()) return console.Print(DebugView::enabled() ? "on" : "off");
  if (args.size() == 1 && (args[0].text == "on" || args[0].text == "off"))
    return DebugView::SetEnabled(args[0].text == "on");
  console.Fail("debug: usage: debug on|off");
}

// A RenderSettings field of type T for the console.
template <class T>
void Setting(ConsoleTarget& target, const char* name, T& field) {
  // Both lambdas hold a reference to the field, so it must outlive the target; the callers below
  // pass static members.
  target.Field(
      name, [&field] { return FieldCodec<T>::ToValue(field); },
      [&field](const Value& v, std::string& error) { return FieldCodec<T>::FromValue(v, field, error); });
}

// The quality preset in use and the switches the game's settings set;
// what the last frame drew with them.
void RegisterQualityConsole() {
  ConsoleTarget& quality = ConsoleTarget::Register("QualitySettings");
  quality.Field(
      "level", [] { return FieldCodec<int>::ToValue(QualitySettings::GetQualityLevel()); },
      [](const Value& v, std::string& error) {
        // Decoded into a local first, so a failed conversion leaves the level alone, and
        // SetQualityLevel clamps the rest: setting 12 reads back as 8.
        int level = 0;
        if (!FieldCodec<int>::FromValue(v, level, error)) return false;
        QualitySettings::SetQualityLevel(level);
        return true;
      });
  // Given a getter only, since the name follows from the level; the same goes for the other preset
  // figures below.
  quality.Field("preset", [] { return FieldCodec<std::string>::ToValue(QualitySettings::Current().name); });
  Setting(quality, "shadows", QualitySettings::shadows);
  quality.Field("shadowsDrawn", [] { return FieldCodec<bool>::ToValue(QualitySettings::ShadowsDrawn()); });
  quality.Field("shadowResolution", [] { return FieldCodec<int>::ToValue(QualitySettings::Current().shadowResolution); });
  quality.Field("antiAliasing", [] { return FieldCodec<int>::ToValue(QualitySettings::Current().antiAliasing); });
  quality.Field("drawDistance", [] { return FieldCodec<float>::ToValue(QualitySettings::Current().drawDistance); });
  quality.Field(
      "renderScale", [] { return FieldCodec<float>::ToValue(QualitySettings::renderScale()); },
      [](const Value& v, std::string& error) {
        // Goes through SetRenderScale for its limits: setting 0.1 reads back as 0.25.
        float scale = 1;
        if (!FieldCodec<float>::FromValue(v, scale, error)) return false;
        QualitySettings::SetRenderScale(scale);
        return true;
      });
  // Figures of the last frame drawn (a screenshot draws one headless).
  const auto lastFrame = [](auto read) {
    // The reader is captured by value, as lastFrame's parameter is gone by the time the getter
    // runs. The world is looked up on each call, so the figure follows a change of world; with no
    // world, renderer or frame renderer it is 0.
    return [read] {
      const RenderSystem* render = World::HasCurrent() ? RenderSystem::Of(World::Current()) : nullptr;
      const FrameRenderer* frame = render ? render->frameRenderer() : nullptr;
      return FieldCodec<int>::ToValue(frame ? read(*frame) : 0);
    };
  };
  quality.Field("sceneWidth", lastFrame([](const FrameRenderer& f) { return f.sceneWidth(); }));
  quality.Field("sceneHeight", lastFrame([](const FrameRenderer& f) { return f.sceneHeight(); }));
  quality.Field("shadowCasters", lastFrame([](const FrameRenderer& f) { return f.sceneStats().shadowCasters; }));
}

}  // namespace

void RegisterRenderConsole() {
  RegisterQualityConsole();
  ConsoleCommands::Register("screenshot", "screenshot FILE", "save a picture of the screen (.png or .jpg)",
                            TakeScreenshot);
  ConsoleCommands::Register("debug", "debug on|off", "show the navmesh and the colliders", Debug);
  ConsoleTarget& settings = ConsoleTarget::Register("RenderSettings");
  // These setters write straight to the fields, with no limits applied here.
  Setting(settings, "ambientLight", RenderSettings::ambientLight);
  Setting(settings, "fog", RenderSettings::fog);
  Setting(settings, "fogMode", RenderSettings::fogMode);
  Setting(settings, "fogColor", RenderSettings::fogColor);
  Setting(settings, "fogDensity", RenderSettings::fogDensity);
  Setting(settings, "fogStartDistance", RenderSettings::fogStartDistance);
  Setting(settings, "fogEndDistance", RenderSettings::fogEndDistance);
  Setting(settings, "skyZenith", RenderSettings::skyZenith);
  Setting(settings, "skyHorizon", RenderSettings::skyHorizon);
  Setting(settings, "skyGround", RenderSettings::skyGround);
}

}  // namespace engine
