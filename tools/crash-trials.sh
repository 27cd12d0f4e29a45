#!/usr/bin/env bash
# Kills the game at random instants while it saves, and checks what it leaves:
#   bash tools/crash-trials.sh N        N trials in one data folder (default 20)
# Each trial starts the game headless, has it store the preferences over and
# over with changing values (a counter, then a long text holding the counter),
# kills it with SIGKILL after a random delay, and then has the game load the
# file again: it must load without being set aside, and hold the values of one
# save, before or after the last, never a mix or a torn value. (The save files
# of the shop join these trials once they exist.) CRASH_SEED picks the delays.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
trials=${1:-20}
[[ $trials =~ ^[0-9]+$ ]] || { echo "crash-trials: N must be a number of trials, not '$trials'" >&2; exit 2; }
game=${SANDTOWN_BIN:-$root/build/bin/sandtown}
if [[ ! -x $game ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target sandtown >/dev/null)
fi
RANDOM=${CRASH_SEED:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folders=(--data-dir "$work/data" --config-dir "$work/config")
padding=$(printf 'x%.0s' {1..2000})  # long values make a save take long enough to be cut
saves_per_trial=2000

# The script of one trial: saves counter+1 .. counter+saves_per_trial, after
# bringing Check level with the counter the last trial may have left ahead.
write_script() {
  local from=$1 i
  echo "call Prefs.SetString Check \"$((from - 1)):$padding\"" >"$work/saves.txt"
  for ((i = from; i < from + saves_per_trial; ++i)); do
    echo "call Prefs.SetInt Counter $i"
    echo "call Prefs.SetString Check \"$i:$padding\""
  done >>"$work/saves.txt"
}

# Loads the preferences as the game does; prints "COUNTER CHECK" or fails.
read_back() {
  "$game" --headless "${folders[@]}" --exec "call Prefs.GetInt Counter 0" --exec "call Prefs.GetString Check 0:$padding" \
    >"$work/out" 2>"$work/err" || return 1
  ! grep -q "unusable" "$work/err" || return 1
  local counter check
  { read -r counter && read -r check; } <"$work/out" || return 1
  [[ ${check#*:} == "$padding" ]] || return 1  # torn text
  echo "$counter ${check%%:*}"
}

bad=0 killed_while_saving=0 counter=0
for ((trial = 1; trial <= trials; ++trial)); do
  write_script $((counter + 1))
  "$game" --headless "${folders[@]}" --script "$work/saves.txt" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
  kill -KILL "$pid" 2>/dev/null && killed_while_saving=$((killed_while_saving + 1))
  wait "$pid" 2>/dev/null || true
  if ! values=$(read_back) || [[ -n $(find "$work/config" -name '*.corrupt') ]]; then
    echo "crash-trials: trial $trial left a file that does not load:" >&2
    cat "$work/err" >&2
    bad=$((bad + 1))
    break
  fi
  read -r now check <<<"$values"
  # One save after another: Check is the counter's value or the one before it,
  # and the counter never goes back past what the last trial left.
  if ((now < counter || (check != now && check != now - 1))); then
    echo "crash-trials: trial $trial: counter $now, check $check after counter $counter: a mix of saves" >&2
    bad=$((bad + 1))
  fi
  counter=$now
done
echo "crash-trials: $((trial - 1)) trials, $killed_while_saving killed while running, $counter saves kept, $bad bad files"
((bad == 0))
