# Headless with no commands and no duration: the demo takes the road from
# launch to the town, pressing the menu's play button on the way.
source "$(dirname "$0")/common.bash"

run --headless
expect_status 0
expected=("scene 0 Start" "scene 1 Boot" "scene 2 Menu" "press play" "loading screen" "scene 3 Town")
# The loading screen leaves once a FirstLoad of the town has run.
if grep -rqs '"FirstLoad"' "$SOURCE/content/scenes"; then expected+=("town ready"); fi
# Then the player walks up the street (or the camera flies), reporting five legs.
printf '%s\n' "${expected[@]}" | diff - <(head -n ${#expected[@]} "$OUT") >&2 || fail "the demo's steps differ (expected above)"
legs=$(grep -c -E '^(flying over the streets|walking up the street) at -?[0-9]+ -?[0-9]+ -?[0-9]+$' "$OUT" || true)
if [[ " ${expected[*]} " == *" town ready "* ]]; then
  [[ $legs -eq 5 ]] || fail "expected 5 legs of the fly-over, got $legs"
fi

first=$(cat "$OUT")
run --headless --seed 3
expect_status 0
[[ $(cat "$OUT") == "$first" ]] || fail "the demo differs between runs"

# Without --headless and without a display the game says so and runs headless.
DISPLAY= WAYLAND_DISPLAY= run
expect_status 0
[[ $(cat "$OUT") == "$first" ]] || fail "the demo without a display differs"
expect_stderr_has "no display"
