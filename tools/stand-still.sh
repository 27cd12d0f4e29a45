#!/usr/bin/env bash
# A newcomer who only stands at the start, with nobody wanted, for MINUTES of
# game time on each seed, headless:
#   bash tools/stand-still.sh [MINUTES] [SEEDS...]     (default 10 minutes, seeds 0 to 9)
# Prints, per seed, the lowest health seen (sampled every half second), the
# loose props and the walkers alive (and all the living people switched on) at
# the start and at the end. Fails when the player was hurt on any seed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes=${1:-10}
[[ $minutes =~ ^[0-9]+$ && $minutes -ge 1 ]] || { echo "stand-still: MINUTES must be a whole number" >&2; exit 2; }
shift || true
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(0 1 2 3 4 5 6 7 8 9)
game=${SANDTOWN_BIN:-$root/build/bin/sandtown}
[[ -x $game ]] || { echo "stand-still: build the game first ($game)" >&2; exit 2; }

counts=(--exec "count tag:Phzx" --exec "get AIManager.alivePeople" --exec "count tag:PPL")
run=(--exec "wait 2" "${counts[@]}")
for ((i = 0; i < minutes * 120; ++i)); do run+=(--exec "wait 0.5" --exec "get PlayerController.health"); done
run+=("${counts[@]}")

hurt=0
printf '%-5s %-11s %-13s %-15s %-15s\n' seed min-health "props" "walkers alive" "people on"
for seed in "${seeds[@]}"; do
  work=$(mktemp -d)
  out=$("$game" --headless --seed "$seed" --scene 3 --data-dir "$work/data" --config-dir "$work/config" "${run[@]}" 2>/dev/null)
  rm -rf "$work"
  line=$(awk -v n=$((minutes * 120)) '
    function walkers(s) { return s == "[]" ? 0 : gsub(/,/, ",", s) + 1 }
    NR == 1 { p0 = $0 } NR == 2 { w0 = walkers($0) } NR == 3 { c0 = $0 }
    NR > 3 && NR <= 3 + n { if (min == "" || $0 + 0 < min) min = $0 + 0 }
    NR == 4 + n { p1 = $0 } NR == 5 + n { w1 = walkers($0) } NR == 6 + n { c1 = $0 }
    END { printf "%s %s %s %s %s %s %s", min, p0, p1, w0, w1, c0, c1 }' <<<"$out")
  read -r min p0 p1 w0 w1 c0 c1 <<<"$line"
  printf '%-5s %-11s %-13s %-15s %-15s\n' "$seed" "$min" "$p0 -> $p1" "$w0 -> $w1" "$c0 -> $c1"
  [[ $min == 100 ]] || hurt=1
done
exit $hurt
