// The engine's own console targets: Time, Scene, Prefs, Screen and Stats.
#include <cmath>

#include "engine/console/Builtins.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/ui/Screen.h"
#include "engine/content/SceneManager.h"
#include "engine/core/EngineStats.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"

namespace engine {
namespace {

using CallArgs = std::span<const Value>;

// A getter of the clock that reads 0 when no world runs.
template <class F>
ConsoleTarget::Getter ClockValue(F read) {
  // The world is looked up at each read, so the getter can be registered before a world exists and
  // follows a later one. With none running, `read` is not called and an empty Value is returned.
  return [read]() { return World::HasCurrent() ? Value(read(World::Current().clock())) : Value(); };
}

// Makes a setter that converts the value, checks the range (both ends included) and then the
// world, and calls `apply` only when all three pass, so a refused value changes nothing. "set
// Time.timeScale 150" fails with "must be between 0 and 100".
ConsoleTarget::Setter ClockSetter(float min, float max, void (*apply)(World&, float)) {
  return [=](const Value& v, std::string& error) {
    float f = 0;
    if (!FieldCodec<float>::FromValue(v, f, error)) return false;
    // Negated as a whole so that NaN, which fails every comparison, is refused too.
    if (!(f >= min && f <= max))
      return error = "must be between " + Value(min).ToString() + " and " + Value(max).ToString(), false;
    // The comma expression stores the message and then returns false.
    if (!World::HasCurrent()) return error = "no world is running", false;
    apply(World::Current(), f);
    return true;
  };
}

void RegisterTime() {
  // Fields without a setter are read-only. The clock's time is narrowed to float for display: near
  // 100000 s it moves in steps of about 0.008, whereas Wait compares the clock's own value. Scale
  // and fixed step are set through timeControl() as base values, and only maximumDeltaTime is
  // written to the clock directly. A scale of 0 is allowed and stops game time; the two lengths
  // must stay above zero.
  ConsoleTarget::Register("Time")
      .Field("time", ClockValue([](const Clock& c) { return static_cast<float>(c.time); }))
      .Field("frameCount", ClockValue([](const Clock& c) { return static_cast<int>(c.frameCount); }))
      .Field("deltaTime", ClockValue([](const Clock& c) { return c.deltaTime; }))
      .Field("unscaledTime", ClockValue([](const Clock& c) { return static_cast<float>(c.unscaledTime); }))
      .Field("unscaledDeltaTime", ClockValue([](const Clock& c) { return c.unscaledDeltaTime; }))
      .Field("fixedTime", ClockValue([](const Clock& c) { return static_cast<float>(c.fixedTime); }))
      .Field("timeScale", ClockValue([](const Clock& c) { return c.timeScale; }),
             ClockSetter(0, 100, [](World& w, float f) { w.timeControl().SetBaseScale(f); }))
      .Field("fixedDeltaTime", ClockValue([](const Clock& c) { return c.fixedDeltaTime; }),
             ClockSetter(0.0001f, 1, [](World& w, float f) { w.timeControl().SetBaseStep(f); }))
      .Field("maximumDeltaTime", ClockValue([](const Clock& c) { return c.maximumDeltaTime; }),
             ClockSetter(0.0001f, 10, [](World& w, float f) { w.clock().maximumDeltaTime = f; }));
}

bool LoadByNameOrIndex(const Value& which, std::string& error) {
  int index = 0;
  // Whatever converts to an integer is a build index; only the rest is tried as a name.
  if (which.ToInt(index)) {
    // An empty name stands for an index that has no scene, and is caught before the load is asked
    // for.
    if (SceneManager::SceneNameAt(index).empty())
      return error = "no scene has build index " + std::to_string(index), false;
    // The returned operation is not waited for, unlike in the console's scene command, so true
    // means only that the load was requested.
    SceneManager::LoadScene(index);
    return true;
  }
  auto name = which.As<std::string>();
  if (!name) return error = "expected a scene name or build index, got " + which.KindName(), false;
  SceneManager::LoadScene(*name);
  return true;
}

void RegisterScene() {
  ConsoleTarget::Register("Scene")
      .Field("active", [] {
        // Without a world or an active scene the name reads as an empty string, and "index" below
        // as -1.
        Scene* s = World::HasCurrent() ? SceneManager::GetActiveScene() : nullptr;
        return Value(s ? s->name() : std::string());
      })
      .Field("index", [] {
        Scene* s = World::HasCurrent() ? SceneManager::GetActiveScene() : nullptr;
        return Value(s ? s->buildIndex() : -1);
      })
      .Field("count", [] { return Value(SceneManager::sceneCountInBuildSettings()); })
      .Method("Load", 1, 1, [](CallArgs a, Value&, std::string& error) { return LoadByNameOrIndex(a[0], error); })
      .Method("IsLoaded", 1, 1, [](CallArgs a, Value& result, std::string& error) {
        std::string name;
        if (!ConsoleArg(a, 0, name, error)) return false;
        result = Value(SceneManager::IsLoaded(name));
        return true;
      });
}

// Prefs.GetX KEY [DEFAULT] and Prefs.SetX KEY VALUE for one value type.
template <class T>
void PrefsPair(ConsoleTarget& target, const char* type, T (*get)(const std::string&, const T&),
               void (*set)(const std::string&, const T&)) {
  // The default is optional: without it T{} is passed on, which is 0 or an empty string. The size
  // is tested before argument 1 is read. "call Prefs.GetInt lives 3" hands 3 to the getter as its
  // default.
  target.Method(std::string("Get") + type, 1, 2, [get](CallArgs a, Value& result, std::string& error) {
    std::string key;
    T fallback{};
    if (!ConsoleArg(a, 0, key, error) || (a.size() > 1 && !ConsoleArg(a, 1, fallback, error))) return false;
    result = FieldCodec<T>::ToValue(get(key, fallback));
    return true;
  });
  // Leaves the result alone, so a successful set prints nothing. Both arguments are converted
  // before `set` runs, so a bad value stores nothing.
  target.Method(std::string("Set") + type, 2, 2, [set](CallArgs a, Value&, std::string& error) {
    std::string key;
    T value{};
    if (!ConsoleArg(a, 0, key, error) || !ConsoleArg(a, 1, value, error)) return false;
    // Must be `if constexpr`: std::isfinite would not compile for the string version. Infinity and
    // NaN are refused before they are stored.
    if constexpr (std::is_same_v<T, float>) {
      if (!std::isfinite(value)) return error = "not a finite number", false;
    }
    set(key, value);
    return true;
  });
}

void RegisterPrefs() {
  ConsoleTarget& prefs = ConsoleTarget::Register("Prefs");
  // T is spelled out because it cannot be deduced from a lambda. The lambdas capture nothing,
  // which lets them convert to the plain function pointers PrefsPair takes.
  PrefsPair<int>(prefs, "Int", [](const std::string& k, const int& d) { return Prefs::GetInt(k, d); },
                 [](const std::string& k, const int& v) { Prefs::SetInt(k, v); });
  PrefsPair<float>(prefs, "Float", [](const std::string& k, const float& d) { return Prefs::GetFloat(k, d); },
                   [](const std::string& k, const float& v) { Prefs::SetFloat(k, v); });
  PrefsPair<std::string>(prefs, "String", [](const std::string& k, const std::string& d) { return Prefs::GetString(k, d); },
                         [](const std::string& k, const std::string& v) { Prefs::SetString(k, v); });
  prefs
      .Method("HasKey", 1, 1, [](CallArgs a, Value& result, std::string& error) {
        std::string key;
        if (!ConsoleArg(a, 0, key, error)) return false;
        result = Value(Prefs::HasKey(key));
        return true;
      })
      .Method("DeleteKey", 1, 1, [](CallArgs a, Value&, std::string& error) {
        std::string key;
        if (!ConsoleArg(a, 0, key, error)) return false;
        // Nothing here tests whether the key exists, so the call reports success either way.
        Prefs::DeleteKey(key);
        return true;
      })
      .Method("DeleteAll", 0, 0, [](CallArgs, Value&, std::string&) {
        Prefs::DeleteAll();
        return true;
      });
}

void RegisterScreen() {
  ConsoleTarget::Register("Screen")
      .Field("width", [] { return Value(Screen::width()); })
      .Field("height", [] { return Value(Screen::height()); });
}

// A figure of the running world; nothing when none runs.
template <class F>
ConsoleTarget::Getter WorldFigure(F read) {
  // Like ClockValue, but hands over the whole world, again looked up at each read.
  return [read]() { return World::HasCurrent() ? Value(read(World::Current())) : Value(); };
}

// Every figure is kept where it changes (see EngineStats.h): reading is free.
void RegisterStats() {
  // Figures wrapped in WorldFigure are empty without a world; bodies, agents and rssMB do not go
  // through the world and can be read at any time. Fields added here also appear in the console's
  // help, which lists them by name.
  ConsoleTarget::Register("Stats")
      .Field("frameMs", WorldFigure([](const World& w) { return static_cast<float>(w.frameTimes().MeanSimulationMs()); }))
      .Field("renderMs", WorldFigure([](const World& w) { return static_cast<float>(w.frameTimes().MeanRenderMs()); }))
      .Field("objects", WorldFigure([](const World& w) { return static_cast<int>(w.AllObjects().size()); }))
      .Field("bodies", [] { return Value(LiveCounts::bodies); })
      .Field("agents", [] { return Value(LiveCounts::agents); })
      .Field("rssMB", [] { return Value(static_cast<float>(ResidentMegabytes())); })
      .Field("pending", WorldFigure([](World& w) {
        // Two kinds of waiting work in one figure: 3 pending calls and 2 sequences read as 5.
        return static_cast<int>(w.invoker().PendingCount() + w.sequences().Count());
      }));
}

}  // namespace

// Only functions are stored here, and no world is touched until a field is read or a method
// called, so this can run before a world exists.
void RegisterBuiltinTargets() {
  RegisterTime();
  RegisterScene();
  RegisterPrefs();
  RegisterScreen();
  RegisterStats();
}

}  // namespace engine
