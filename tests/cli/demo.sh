# Headless with no commands and no duration: the demo takes the road from
# launch to the town, pressing the menu's play button on the way.
source "$(dirname "$0")/common.bash"

run --headless --record "$WORK/demo.recording"
expect_status 0
expected=("scene 0 Start" "scene 1 Boot" "scene 2 Menu" "press play" "loading screen" "scene 3 Town")
# The loading screen leaves once a FirstLoad of the town has run.
if grep -rqs '"FirstLoad"' "$SOURCE/content/scenes"; then expected+=("town ready"); fi
printf '%s\n' "${expected[@]}" | diff - <(head -n ${#expected[@]} "$OUT") >&2 || fail "the demo's steps differ (expected above)"
# Then the tour: each leg is announced, and its expectations (which fail the
# run when missed) check that it happened.
if [[ " ${expected[*]} " == *" town ready "* ]]; then
  # The legs are the tour's own echo lines; each must be announced, in order.
  mapfile -t legs < <(sed -n 's/^echo //p' "$SOURCE/content/demo/town-tour.txt")
  [[ ${#legs[@]} -gt 0 ]] || fail "the tour has no legs"
  next=0
  while IFS= read -r line && ((next < ${#legs[@]})); do
    [[ $line == "${legs[next]}" ]] && next=$((next + 1))
  done < "$OUT"
  ((next == ${#legs[@]})) || fail "the tour stopped before its leg '${legs[next]}'"
fi

first=$(cat "$OUT")

# Recorded, the demo replays to the same state: every digest matches, and the
# tour's commands print what they printed (the demo's own step lines aside).
"$SANDTOWN" --headless --replay "$WORK/demo.recording" >"$OUT" 2>"$ERR"
STATUS=$?
expect_status 0
[[ $(cat "$OUT") == "$(tail -n +$((${#expected[@]} + 1)) <<<"$first")" ]] || fail "the replayed tour printed otherwise"
[[ $(grep -c '^D ' "$WORK/demo.recording") -gt 10 ]] || fail "the demo's recording holds few digests"
# A fresh machine again: the first run's save would change the tour's purchases.
rm -rf "$WORK/data" "$WORK/config"
run --headless --seed 3
expect_status 0
[[ $(cat "$OUT") == "$first" ]] || fail "the demo differs between runs"

# Without --headless and without a display the game says so and runs headless.
# Given no folders, the demo plays in fresh ones of its own and removes them:
# a player's saved game neither changes the tour nor is changed by it.
home=$WORK/home
mkdir -p "$home/config/sandtown" "$home/tmp"
echo '{"SavedMoney": 12345, "GC": 3}' >"$home/config/sandtown/prefs.json"
cp "$home/config/sandtown/prefs.json" "$WORK/players-prefs.json"
DISPLAY= WAYLAND_DISPLAY= XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" TMPDIR="$home/tmp" \
  "$SANDTOWN" >"$OUT" 2>"$ERR"
STATUS=$?
expect_status 0
[[ $(cat "$OUT") == "$first" ]] || fail "the demo without a display or folders differs"
expect_stderr_has "no display"
cmp -s "$WORK/players-prefs.json" "$home/config/sandtown/prefs.json" || fail "the demo changed the player's preferences"
[[ -z $(ls -A "$home/tmp") ]] || fail "the demo left its folders behind: $(ls -A "$home/tmp")"
