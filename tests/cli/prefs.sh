# Preferences survive between runs in the config folder; a corrupt file gives defaults.
source "$(dirname "$0")/common.bash"

run --headless --exec "call Prefs.SetInt SC 5"
expect_status 0
expect_stdout_empty
run --headless --exec "call Prefs.GetInt SC 0"
expect_status 0
expect_stdout 5

printf '{"SC": {"int": 5' >"$WORK/config/prefs.json"
run --headless --exec "call Prefs.GetInt SC 0"
expect_status 0
expect_stdout 0
expect_stderr_has "prefs.json"
grep -qF "prefs.json" "$WORK/data/sandtown.log" || fail "the corrupt preferences are not in the log file"
