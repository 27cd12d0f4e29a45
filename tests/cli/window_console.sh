# The console in the window: the backquote key opens it over the game, a typed
# line runs and prints, keys typed into it never reach the game (holding W
# walks no one), and once it is closed the keys move the player again. The
# game is recorded as it is played, and the recording replays headless to the
# same state.
# Needs Xvfb and xdotool (tools/debian-packages.txt); skipped without them.
source "$(dirname "$0")/common.bash"
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp 5>"$WORK/display" 2>/dev/null &
XVFB=$!
GAME=
trap '[[ -n $GAME ]] && kill $GAME 2>/dev/null; kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
# Waits (up to a minute) until the command succeeds.
await() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done
  fail "timed out waiting for: $*"
}
await test -s "$WORK/display"
export DISPLAY=:$(cat "$WORK/display")

# In a window the sanitizer build finds leaks only in the desktop bus and the
# X11 GL driver (unloaded before the check, so no frame can be named or
# suppressed); the game's own memory is leak-checked by every headless run.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

# The start position comes from the command line, once the player stands and
# past the recording's first digest.
"$SANDTOWN" --data-dir "$WORK/data" --config-dir "$WORK/config" --scene 3 --record "$WORK/window.recording" \
  --exec "wait 2" --exec "frames 150" --exec "get @Player.transform.position" >"$OUT" 2>"$ERR" &
GAME=$!
lines() { [[ $(wc -l <"$OUT") -ge $1 ]]; }
await lines 1
if grep -qF "headless" "$ERR"; then echo "skipped: no window could be opened"; exit 77; fi
typed() { xdotool type --delay 10 "$1"; xdotool key Return; }
# x and z of the position printed on line N
ground() { sed -n "${1}p" "$OUT" | awk '{print $1, $3}'; }
moved() { awk -v a="$(ground "$1")" -v b="$(ground "$2")" \
  'BEGIN { split(a, p); split(b, q); d = (p[1]-q[1])^2 + (p[2]-q[2])^2; exit !(d > 0.01) }'; }

# Keys sent with the backquote in one go may reach the game before the
# console takes text: a line typed just after opening it is typed again
# until it has done what it does.
typed_until() {
  local line=$1
  shift
  for _ in $(seq 20); do
    typed "$line"
    for _ in $(seq 20); do "$@" && return 0; sleep 0.1; done
  done
  fail "typing '$line' into the console never took effect"
}
game_ended() { ! kill -0 $GAME 2>/dev/null; }

xdotool key grave
typed_until "get Bank.MyMoney" lines 2
[[ $(sed -n 2p "$OUT") == 10000 ]] || fail "the console printed $(sed -n 2p "$OUT") for the money"

# W held while the console is open types, for a second of game time.
typed "wait 1"
typed "get @Player.transform.position"
xdotool keydown w
await lines 3
xdotool keyup w
xdotool key Return  # the typed w's are an unknown command, told in the log
! moved 1 3 || fail "the player walked while W was typed into the console: $(ground 1) to $(ground 3)"

# Closed, W walks again.
typed "wait 2"
typed "get @Player.transform.position"
xdotool key grave
xdotool keydown w
await lines 4
xdotool keyup w
moved 3 4 || fail "the player did not walk once the console was closed: $(ground 3) to $(ground 4)"

xdotool key grave
typed_until "quit" game_ended
wait $GAME
STATUS=$?
GAME=
expect_status 1  # the unknown command counts as a failure of the run

grep -q '^D ' "$WORK/window.recording" || fail "the recording holds no digest"
live_money=$(sed -n 2p "$OUT")
"$SANDTOWN" --headless --replay "$WORK/window.recording" >"$OUT" 2>"$ERR"
STATUS=$?
expect_status 0
[[ $(sed -n 2p "$OUT") == "$live_money" ]] || fail "the replay's console printed otherwise"
