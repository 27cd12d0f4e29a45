# Shared by the command-line tests: $1 is the sandtown binary, $2 the source folder.
# Every run gets fresh data and config folders, so nothing touches the real home.
set -u
SANDTOWN=${1:?usage: test.sh SANDTOWN_BINARY SOURCE_DIR}
SOURCE=${2:?usage: test.sh SANDTOWN_BINARY SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
OUT=$WORK/stdout
ERR=$WORK/stderr
STATUS=0

# Runs sandtown with the test folders; leaves stdout in $OUT, stderr in $ERR, the exit status in $STATUS.
run() {
  "$SANDTOWN" --data-dir "$WORK/data" --config-dir "$WORK/config" "$@" >"$OUT" 2>"$ERR"
  STATUS=$?
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- stdout:" >&2; cat "$OUT" >&2
  echo "--- stderr:" >&2; cat "$ERR" >&2
  exit 1
}

expect_status() {
  [[ $STATUS -eq $1 ]] || fail "expected exit status $1, got $STATUS"
}

# Standard output must be exactly these lines.
expect_stdout() {
  printf '%s\n' "$@" | diff - "$OUT" >&2 || fail "standard output differs (expected above)"
}

expect_stdout_empty() {
  [[ ! -s $OUT ]] || fail "expected nothing on standard output"
}

expect_stderr_has() {
  grep -qF -- "$1" "$ERR" || fail "standard error lacks: $1"
}
