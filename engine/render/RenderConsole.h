#pragma once
// The renderer's console commands and target: `screenshot FILE` (in place
// of the console's stand-in), `debug on|off`, and RenderSettings' fields.

namespace engine {

/// Registers them; the first RenderSystem does this.
void RegisterRenderConsole();

}  // namespace engine
