# Headless with no commands and no duration: the demo visits the build list.
source "$(dirname "$0")/common.bash"

run --headless
expect_status 0
names=$(sed -n 's/.*"name": *"\([^"]*\)".*/\1/p' "$SOURCE/content/build.json" | head -4)
expected=()
i=0
for name in $names; do
  expected+=("scene $i $name")
  i=$((i + 1))
done
[[ ${#expected[@]} -eq 4 ]] || fail "the build list should have four scenes"
expect_stdout "${expected[@]}"

first=$(cat "$OUT")
run --headless --seed 3
expect_status 0
[[ $(cat "$OUT") == "$first" ]] || fail "the demo differs between runs"

# Without --headless and without a display the game says so and runs headless.
DISPLAY= WAYLAND_DISPLAY= run
expect_status 0
[[ $(cat "$OUT") == "$first" ]] || fail "the demo without a display differs"
expect_stderr_has "no display"
