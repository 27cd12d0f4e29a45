# Headless with no commands and no duration: the demo takes the road from
# launch to the town, pressing the menu's play button on the way.
source "$(dirname "$0")/common.bash"

run --headless
expect_status 0
expected=("scene 0 Start" "scene 1 Boot" "scene 2 Menu" "press play" "loading screen" "scene 3 Town")
# The loading screen leaves once a FirstLoad of the town has run.
if grep -rqs '"FirstLoad"' "$SOURCE/content/scenes"; then expected+=("town ready"); fi
printf '%s\n' "${expected[@]}" | diff - <(head -n ${#expected[@]} "$OUT") >&2 || fail "the demo's steps differ (expected above)"
# Then the tour: each leg is announced, and its expectations (which fail the
# run when missed) check that it happened.
if [[ " ${expected[*]} " == *" town ready "* ]]; then
  legs=("walking up the street" "grabbing a crate and throwing it" "picking up cash someone dropped"
        "slapping the radio in the shop"
        "picking up the hidden cassette"
        "carrying it to the television" "walking into a save point" "dying" "back on the street"
        "running up the lookout and jumping off" "throwing a grenade at a crate"
        "walking from the street to the lookout and up its ramp" "walking into the hedge at the town's edge"
        "falling below the world and starting again")
  printf '%s\n' "${legs[@]}" | diff - <(grep -v -E '^(tp|lookat): ' "$OUT" | tail -n ${#legs[@]}) >&2 ||
    fail "the tour's legs differ (expected above)"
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
