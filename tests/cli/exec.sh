# Console commands from --exec: frames and time, expectations, errors, and bounds on the run.
source "$(dirname "$0")/common.bash"

run --headless --frame-time 0.02 --exec "frames 50" --exec "get Time.frameCount" --exec "get Time.time"
expect_status 0
expect_stdout 50 1

run --headless --frame-time 0.02 --exec "frames 50" --exec "expect Time.frameCount == 99"
expect_status 1
expect_stderr_has "expect failed: Time.frameCount == 99"
expect_stderr_has "50"
expect_stdout_empty

# A command that cannot run is reported, the later ones still run, and the run fails.
run --headless --exec "get Nobody.field" --exec "bogus" --exec "echo after"
expect_status 1
expect_stdout after
expect_stderr_has "unknown target 'Nobody'"
expect_stderr_has "unknown command 'bogus'"

# --seconds bounds the run even when commands are left.
run --headless --frame-time 0.02 --seconds 0.5 --exec "frames 25" --exec "get Time.frameCount" \
  --exec "frames 100" --exec "echo never"
expect_status 0
expect_stdout 25

# quit ends the run at once.
run --headless --exec "echo one" --exec "quit" --exec "echo two"
expect_status 0
expect_stdout one

# The same seed gives the same run.
run --headless --seed 7 --exec "frames 10" --exec "get Time.time"
first=$(cat "$OUT")
run --headless --seed 7 --exec "frames 10" --exec "get Time.time"
[[ $(cat "$OUT") == "$first" ]] || fail "two runs with one seed differ"

# The log goes to standard error and to the data folder, never to standard output.
[[ -s $WORK/data/sandtown.log ]] || fail "no log file in the data folder"

# help lists every command from the start, the player's too, before any town is loaded.
run --headless --exec "help"
expect_status 0
for command in tp lookat get call screenshot; do
  grep -q "^$command " "$OUT" || fail "help does not list $command"
done

# Values a field or command cannot mean are refused, one line each, and change
# nothing: the player stays alive where they stood.
refused=("set GameManager.wantedLevel 99" "set GameManager.wantedLevel -1" "set PlayerController.health -100"
  "set Bank.MyMoney -5" "tp 3e38 3e38 3e38" "touch 1 move 3e38 3e38" "call Bank.DeductMoney -2147483648")
for command in "${refused[@]}"; do
  run --headless --scene 3 --exec "frames 3" --exec "$command" --exec "frames 3" \
    --exec "get GameManager.wantedLevel" --exec "get PlayerController.health" --exec "get Bank.MyMoney" \
    --exec "get PlayerController.IsAlive" --exec "get @/PlayerRig/Player.transform.position.y"
  [[ $(grep -c "" "$OUT") -eq 5 && $(sed -n 1,4p "$OUT" | tr '\n' ' ') == "0 100 10000 true " ]] ||
    fail "'$command' changed what it should have refused"
  awk 'NR == 5 { exit !($1 > 0 && $1 < 5) }' "$OUT" || fail "'$command' moved the player"
  [[ $(grep -c "error\|warning: Bank" "$ERR") -eq 1 ]] || fail "'$command' should give one line"
done
