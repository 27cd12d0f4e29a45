#!/usr/bin/env bash
# Sets up the machine, builds the release and the sanitizer builds, and runs every test in both;
# then short runs of the fuzz targets, the crash trials and the soak. Prints each stage's time.
#
# After the setup and the release build, lanes run side by side, each its
# stages in order:
#   asan:    the sanitizer build of the game, its command-line tests beside the
#            build of its test programs, then each test program run whole, once
#            (the longest path)
#   release: the release tests, each test alone in a process of its own
#   fuzz:    the fuzz build (clang, at a lower priority), then a short run of
#            each target
# and then, alone, the crash trials and the soak. A lane's output is kept in
# build-logs/ and printed whole when the lane ends, so the lanes' lines never
# interleave; each stage's time is its own wall time, and overlapping stages
# share the machine. A lane stops at its first failing stage, the others run on;
# the command fails when any stage failed.
#
# A build folder this command makes is a unity build (SANDTOWN_UNITY: the
# sources' headers are read once a batch of SANDTOWN_UNITY_BATCH sources, and a
# cold build takes a third of the time); a folder that exists keeps its own
# setting, as a developer's per-file rebuilds are quicker without it.
# SANDTOWN_UNITY=ON or OFF in the environment sets it for every folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# One compile job per core, and no more than one per GB of free memory: the
# lanes below build side by side, and a small machine must not run out.
jobs="$(nproc)"
free_gb=$(awk '/^MemAvailable:/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo 0)
if [[ $free_gb -ge 1 && $free_gb -lt $jobs ]]; then jobs=$free_gb; fi
logs="$root/build-logs"
rm -rf "$logs"
mkdir -p "$logs"

stage() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "== $name: FAILED (exit $status) after $((SECONDS - start)) s"
    return "$status"
  fi
  echo "== $name: $((SECONDS - start)) s"
}
declare -A folder=([release]=build [asan]=build-asan [fuzz]=build-fuzz)
nice=0  # a lane's priority: 0 on the longest path, higher beside it
# build PRESET [JOBS [cmake --build options]]: configure and build.
build() {
  local unity=()
  if [[ -n ${SANDTOWN_UNITY:-} ]]; then
    unity=(-DSANDTOWN_UNITY="$SANDTOWN_UNITY")
  elif [[ ! -f ${folder[$1]}/CMakeCache.txt ]]; then
    unity=(-DSANDTOWN_UNITY=ON)
  fi
  [[ -z ${SANDTOWN_UNITY_BATCH:-} ]] || unity+=(-DSANDTOWN_UNITY_BATCH="$SANDTOWN_UNITY_BATCH")
  nice -n "$nice" cmake --preset "$1" "${unity[@]}" && compile "$@"
}
compile() { nice -n "$nice" cmake --build --preset "$1" -j "${2:-$jobs}" "${@:3}"; }

# The sanitizer test preset sets intercept_tls_get_addr=0: with it on, GCC 12's and
# clang 14's runtimes can take a malloc'd thread-local block of the GL driver for
# an old glibc header and LeakSanitizer's exit check then crashes, by chance, after
# a test has passed. Leak checking stays on for every test.
#
# The sanitizer lane runs each test program whole, every test in one process,
# where the release lane runs each test alone: a static left pointing into a
# world that an earlier test ended shows only in the first, a test that leans on
# what an earlier one left only in the second. One process a program is also
# quicker under the sanitizers than a thousand.

# The longest path: the sanitizer build of the game, then its command-line
# tests (the demo, the longest test, first), which need the game only and run
# while the test programs build.
asan_lane() {
  stage "asan: configure and build the game" build asan "$jobs" --target sandtown town
  stage "asan: command-line tests (beside the build)" ctest --preset asan -j "$jobs" -R '^cli[.]' \
    >"$logs/asan-cli.log" 2>&1 &
  local cli=$! status=0
  { stage "asan: build the test programs" compile asan &&
    stage "asan: each test program whole" ctest --preset asan-whole -j "$jobs"; } || status=$?
  wait "$cli" || status=$?
  cat "$logs/asan-cli.log"
  return "$status"
}
release_lane() {
  stage "release: tests" ctest --preset release -j "$jobs"
}
# The fuzz build is off the longest path: it builds at a lower priority (two
# sanitizer builds side by side left 12 GB of 24 free here). Its runs keep the
# normal priority. An input slower than 10 s fails them: beside the sanitizer
# lane a busy machine can stretch a 0.1 s input past the long runs' 1 s limit,
# which is for tools/fuzz.sh run alone.
fuzz_lane() {
  nice=10
  stage "fuzz: build" build fuzz
  nice=0
  stage "fuzz: a short run of each target" env FUZZ_NO_BUILD=1 FUZZ_TIMEOUT=10 bash tools/fuzz.sh all 300
}
# Alone, after the lanes: the crash trials' kill delays are made for a town
# that starts in about 0.2 s, as it does on a quiet machine, not beside two
# sanitizer builds.
last_lane() {
  stage "crash trials" bash tools/crash-trials.sh 20
  stage "soak" bash tools/soak.sh 1
}

all_start=$SECONDS
{
  # First and cheap: every include against the module table (tools/modules.txt).
  stage "include check" bash tools/check-includes.sh
  stage "setup" bash tools/setup.sh
  stage "release: configure and build" build release
} 2>&1 | tee "$logs/first.log"

# Each lane in a shell of its own that stops at its first failing stage.
lanes=(asan release fuzz)
declare -A pids
for lane in "${lanes[@]}"; do
  (set -euo pipefail; "${lane}_lane") >"$logs/$lane.log" 2>&1 &
  pids[$lane]=$!
done
failed=()
for lane in "${lanes[@]}"; do
  status=0
  wait "${pids[$lane]}" || status=$?
  echo "== lane $lane (log build-logs/$lane.log)"
  cat "$logs/$lane.log"
  [[ $status -eq 0 ]] || failed+=("$lane")
done

status=0
(set -euo pipefail; last_lane) 2>&1 | tee "$logs/last.log" || status=$?
[[ $status -eq 0 ]] || failed+=("crash trials or soak")

echo "== stage times (the lanes overlap):"
grep -h -E '^== .*: ([0-9]+ s|FAILED.*)$' "$logs"/{first,asan,release,fuzz,last}.log 2>/dev/null | sed 's/^== /   /'
echo "== all: $((SECONDS - all_start)) s"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "== FAILED: ${failed[*]} (see build-logs/)" >&2
  exit 1
fi
