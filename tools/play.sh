#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it: in a window where a display
# exists, otherwise the headless demo. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/bin/sandtown "$@"
else
  exec build/bin/sandtown --headless "$@"
fi
