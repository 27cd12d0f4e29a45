#!/usr/bin/env bash
# Keeps the town busy for HOURS game-hours and prints its Stats once an hour:
#   bash tools/soak.sh HOURS        (default 10; a game-hour is about 40 s of game time)
# Headless, as fast as it goes at a fixed frame length of 1/60 s. Every hour
# the player walks, grabs a crate and throws it, carries another across town
# while its district streams out, throws a grenade, slaps, drives the parked
# hatchback up the street and back, kills a walker and runs from the police
# that brings (and drives off from them), lowers the wanted level again, and
# dies and starts again. Fails on a crash, on any error
# line, or when resident memory grows more than 5 % from hour 1 to the last.
# The run is recorded, and its replay must reach the same state at every digest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
hours=${1:-10}
[[ $hours =~ ^[0-9]+$ && $hours -ge 1 ]] || { echo "soak: HOURS must be a whole number of game-hours" >&2; exit 2; }
game=${SANDTOWN_BIN:-$root/build/bin/sandtown}
if [[ ! -x $game ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target sandtown >/dev/null)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fields=(frameMs renderMs objects bodies agents rssMB pending)

# One game-hour of chaos: its waits and frames add up to about 40 s.
hour() {
  cat <<'CHAOS'
tp 29.6 1.1 27.3
wait 2
lookat @/DistrictNorthEast/Block22/Crate00
wait 0.25
call UIManager.GrabStuff
wait 0.5
set Look.yaw 90
wait 0.25
call UIManager.GrabStuff
wait 1
lookat @/DistrictNorthEast/Block22/Crate02
wait 0.25
call UIManager.GrabStuff
axis Vertical 1
wait 1
axis Vertical 0
tp -100.4 1.1 -75.4
wait 3.5
call UIManager.ChangeWeapon true
tp 34.4 1.1 27.5
wait 2
lookat @/DistrictNorthEast/Block22/Crate01
wait 0.25
touch 1 down 1160 345
wait 0.05
touch 1 up 1160 345
wait 3
call UIManager.ChangeWeapon false
wait 0.2
touch 1 down 1160 345
wait 0.05
touch 1 up 1160 345
axis Horizontal 1
wait 1
axis Horizontal 0
tp -5.6 1.1 22
frames 10
call UIManager.EnterExitCar
axis Vertical 1
wait 2.5
axis Vertical 0
axis Vertical -1
wait 1
axis Vertical 0
call UIManager.EnterExitCar
wait 0.5
tp -21 1.1 -3
wait 0.5
set ManAI@nearest:PPL.health 99
call ManAI@nearest:PPL.TakeDamage 200 0,0,1 false
call GameManager.WantedLevelUp
call GameManager.WantedLevelUp
wait 5
set Look.yaw 180
axis Vertical 1
wait 4
axis Vertical 0
tp -5.6 1.1 22
frames 10
call UIManager.EnterExitCar
axis Vertical 1
wait 3
axis Vertical 0
call UIManager.EnterExitCar
wait 0.2
call ManAI@nearest:PPL.TakeDamage 200 0,0,1 false
wait 0.25
call ManAI@nearest:PPL.TakeDamage 200 0,0,1 false
wait 0.25
call ManAI@nearest:PPL.TakeDamage 200 0,0,1 false
wait 0.25
call ManAI@nearest:PPL.TakeDamage 200 0,0,1 false
wait 0.25
wait 1
call PlayerController.TakeDamage 150
wait 3
tp 88 1.1 88
wait 2.9
CHAOS
}

{
  echo "frames 5"
  echo "call UIManager.ShowTutorial false"
  for ((h = 1; h <= hours; ++h)); do
    hour
    echo "echo hour $h"
    for f in "${fields[@]}"; do echo "get Stats.$f"; done
  done
} >"$work/soak.txt"

start=$SECONDS
status=0
"$game" --headless --scene 3 --frame-time 0.0166667 --data-dir "$work/data" --config-dir "$work/config" \
  --record "$work/soak.recording" --script "$work/soak.txt" >"$work/out" 2>"$work/err" || status=$?

printf '%-5s' hour; printf ' %9s' "${fields[@]}"; echo
# Each "hour N" line is followed by the figures, one a line.
table() { awk -v n=${#fields[@]} '/^hour /{row = sprintf("%-5s", $2); for (i = 0; i < n && (getline v) > 0; ++i) row = row sprintf(" %9.2f", v); print row}' "$work/out"; }
table
echo "soak: $hours game-hours in $((SECONDS - start)) s of real time"

errors=$(grep -c '^error' "$work/err" || true)
if [[ $status -ne 0 || $errors -ne 0 ]]; then
  echo "soak: the run ended with status $status and $errors error line(s):" >&2
  grep -E '^error|AddressSanitizer|runtime error' "$work/err" | head -20 >&2
  exit 1
fi
# Memory from hour 1 to the last: at most 5 % more.
table | awk '{h = $1; r[h] = $7} END{
  first = r[1]; last = r[h]; growth = first > 0 ? (last - first) / first * 100 : 0
  printf "soak: resident memory %.1f MB at hour 1, %.1f MB at hour %d (%+.1f %%)\n", first, last, h, growth
  exit growth > 5}'

start=$SECONDS
if ! "$game" --headless --replay "$work/soak.recording" >/dev/null 2>"$work/replay.err"; then
  echo "soak: the replay of the run went its own way:" >&2
  grep -E '^error|replay' "$work/replay.err" | head -5 >&2
  exit 1
fi
echo "soak: $(grep -c '^D ' "$work/soak.recording") digests of the run replayed alike in $((SECONDS - start)) s"
