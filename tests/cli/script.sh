# Console commands from a script file, in order with --exec.
source "$(dirname "$0")/common.bash"

cat >"$WORK/tour.txt" <<'SCRIPT'
# Skipped: comments and blank lines.

frames 10
get Time.frameCount
set Time.timeScale 0.5
   # indented comment
wait 1
expect Time.time >= 1
echo "waited  long"
SCRIPT

run --headless --exec "echo first" --script "$WORK/tour.txt" --exec "get Time.timeScale"
expect_status 0
expect_stdout first 10 "waited  long" 0.5

# An error names the script line.
printf 'echo ok\nget Time.nothing\n' >"$WORK/bad.txt"
run --headless --script "$WORK/bad.txt"
expect_status 1
expect_stdout ok
expect_stderr_has "bad.txt:2"
