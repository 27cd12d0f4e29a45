# The command line: help, version, and one clear line with status 2 for mistakes.
source "$(dirname "$0")/common.bash"

run --help
expect_status 0
grep -q -- "--headless" "$OUT" || fail "--help does not list --headless"
grep -q -- "--exec" "$OUT" || fail "--help does not list --exec"

run --version
expect_status 0
grep -q "^sandtown [0-9]" "$OUT" || fail "--version prints no version"

bad_lines=(
  "--bogus"
  "--frames -1"
  "--frames lots"
  "--seed abc"
  "--frame-time 0"
  "--seconds -2"
  "--seconds 1e20"
  "--frame-time 1e-300"
  "--script /dev/zero"
  "--script $WORK"
  "--size 0x0"
  "--size 1280"
  "--script $WORK/missing.txt"
  "--content $WORK/missing"
  "--scene"
  "--headless=yes"
)
for line in "${bad_lines[@]}"; do
  # shellcheck disable=SC2086  # the words of each case are meant to split
  run $line
  expect_status 2
  expect_stdout_empty
  [[ $(wc -l <"$ERR") -eq 1 ]] || fail "'$line' should give one line on standard error"
done
run --bogus
expect_stderr_has "--bogus"

# --option=value means the same as --option value.
run --headless --frame-time=0.02 --frames=10 --size=640x480 --exec="get Time.frameCount" \
  --exec "get Screen.width" --exec "get Screen.height"
expect_status 0
expect_stdout 0 640 480
