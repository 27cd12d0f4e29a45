#!/usr/bin/env bash
# Cash dropped at one spot, N bundles at a time: the town's memory (peak
# resident set) and frame time with the heap, headless. Bullet pairs every two
# bodies whose boxes overlap, so a heap is where a pair cost would show.
#   bench/cash_pile.sh [SANDTOWN_BINARY] [N...]    (default: build/bin/sandtown 250 1000 2000)
set -euo pipefail
BIN=${1:-build/bin/sandtown}
shift || true
COUNTS=("$@")
[[ ${#COUNTS[@]} -gt 0 ]] || COUNTS=(250 1000 2000)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf '%8s %12s %12s %10s\n' pickups "peak RSS MB" "frame ms" bodies
for n in "${COUNTS[@]}"; do
  {
    echo "frames 5"
    for ((i = 0; i < n; ++i)); do echo "call GameManager.SpawnCash 0,1,0"; done
    echo "frames 120"
    echo "get Stats.frameMs"
    echo "get Stats.bodies"
  } >"$WORK/script.txt"
  rm -rf "$WORK/data" "$WORK/config"
  /usr/bin/time -f "%M" -o "$WORK/time" "$BIN" --headless --scene 3 --data-dir "$WORK/data" \
    --config-dir "$WORK/config" --script "$WORK/script.txt" >"$WORK/out" 2>/dev/null
  mapfile -t got <"$WORK/out"
  printf '%8d %12.0f %12.2f %10s\n' "$n" "$(($(cat "$WORK/time") / 1024))" "${got[0]}" "${got[1]}"
done
