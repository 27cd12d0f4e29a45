# Recording and replaying a game: a replay reaches the same state (its digests
# match and its commands print the same), starts from the recorded saved game,
# stops at the first frame that differs when the game behaves otherwise, and a
# crash leaves a recording that replays to the same crash.
source "$(dirname "$0")/common.bash"

# The player walks and jumps; the saved money travels with the recording.
mkdir -p "$WORK/config"
echo '{"SavedMoney": 4321}' >"$WORK/config/prefs.json"
run --headless --scene 3 --record "$WORK/walk.recording" --exec "wait 3" --exec "key w down" --exec "wait 1" \
  --exec "key w up" --exec "key space" --exec "wait 3" --exec "get Bank.MyMoney" --exec "get @Player.transform.position"
expect_status 0
cp "$OUT" "$WORK/live.out"
[[ $(head -1 "$WORK/live.out") == 4321 ]] || fail "the game did not start from the saved money"
[[ $(grep -c '^D ' "$WORK/walk.recording") -ge 3 ]] || fail "the recording holds fewer than three digests"

"$SANDTOWN" --headless --replay "$WORK/walk.recording" >"$OUT" 2>"$ERR"
STATUS=$?
expect_status 0
diff "$WORK/live.out" "$OUT" >&2 || fail "the replay printed otherwise than the game"
grep -qF "differs" "$ERR" && fail "a digest differed"

# The same game with a higher jump goes its own way after the jump, not before.
cp -r "$SOURCE/content" "$WORK/content"
sed -i 's/"m_JumpSpeed": 8,/"m_JumpSpeed": 9,/' "$WORK/content/templates/player/player.json"
"$SANDTOWN" --headless --replay "$WORK/walk.recording" --content "$WORK/content" >"$OUT" 2>"$ERR"
STATUS=$?
expect_status 1
expect_stderr_has "replay: frame 360 differs from the recording"

# A crash writes the game so far into recordings/, and it replays to the crash.
run --headless --scene 3 --exec "wait 2" --exec "crash"
[[ $STATUS -ne 0 ]] || fail "the game did not crash"
expect_stderr_has "crash: crashing on purpose after frame 120"
crash=$(ls "$WORK"/data/recordings/crash-*.recording 2>/dev/null | head -1)
[[ -n $crash ]] || fail "no crash recording in recordings/"
tail -1 "$crash" | grep -q '^X 11 120$' || fail "the crash recording does not end with the crash: $(tail -1 "$crash")"
"$SANDTOWN" --headless --replay "$crash" >"$OUT" 2>"$ERR"
STATUS=$?
[[ $STATUS -ne 0 ]] || fail "the replay did not crash"
expect_stderr_has "crash: crashing on purpose after frame 120"

# What is not a recording, or would write outside its folders, is refused.
printf 'hello\n' >"$WORK/not.recording"
printf 'sandtown-recording 1\nfile data ../escape =\nbegin\n' >"$WORK/escape.recording"
for bad in not escape missing; do
  "$SANDTOWN" --headless --replay "$WORK/$bad.recording" >"$OUT" 2>"$ERR"
  STATUS=$?
  expect_status 2
  expect_stdout_empty
done
[[ ! -e $WORK/escape ]] || fail "a recording wrote outside its folder"
run --headless --replay "$WORK/walk.recording" --exec "get Bank.MyMoney"
expect_status 2
