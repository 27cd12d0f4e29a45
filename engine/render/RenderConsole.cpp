#include "engine/render/RenderConsole.h"

#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/core/World.h"
#include "engine/render/DebugView.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

using Args = std::vector<Token>;

void TakeScreenshot(Console& console, const Args& args) {
  if (args.size() != 1) return console.Fail("screenshot: usage: screenshot FILE (.png, .jpg or .jpeg)");
  RenderSystem* render = World::HasCurrent() ? RenderSystem::Of(World::Current()) : nullptr;
  if (!render) return console.Fail("screenshot: this world has no renderer");
  std::string error;
  if (!render->SaveScreenshot(args[0].text, error)) console.Fail("screenshot: " + error);
}

void Debug(Console& console, const Args& args) {
  if (args.empty()) return console.Print(DebugView::enabled() ? "on" : "off");
  if (args.size() == 1 && (args[0].text == "on" || args[0].text == "off"))
    return DebugView::SetEnabled(args[0].text == "on");
  console.Fail("debug: usage: debug on|off");
}

// A RenderSettings field of type T for the console.
template <class T>
void Setting(ConsoleTarget& target, const char* name, T& field) {
  target.Field(
      name, [&field] { return FieldCodec<T>::ToValue(field); },
      [&field](const Value& v, std::string& error) { return FieldCodec<T>::FromValue(v, field, error); });
}

}  // namespace

void RegisterRenderConsole() {
  ConsoleCommands::Register("screenshot", "screenshot FILE", "save a picture of the screen (.png or .jpg)",
                            TakeScreenshot);
  ConsoleCommands::Register("debug", "debug on|off", "show the navmesh and the colliders", Debug);
  ConsoleTarget& settings = ConsoleTarget::Register("RenderSettings");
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
