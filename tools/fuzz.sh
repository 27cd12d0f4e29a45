#!/usr/bin/env bash
# Runs one fuzz target for N inputs from its seed corpus in tests/fuzz/corpus:
#   bash tools/fuzz.sh TARGET N       (TARGET: prefs, scene, template, bindings, window_settings, console, save)
#   bash tools/fuzz.sh all N          every target in turn
# Builds the fuzz preset first (clang, AddressSanitizer + UBSan). A crash, a
# leak, an input slower than 1 s (FUZZ_TIMEOUT seconds if set) or memory past
# 256 MB fails the run; the input that did it is kept in build-fuzz/artifacts/.
# New inputs found go to build-fuzz/corpus/TARGET, never into the seeds.
# FUZZ_SECONDS stops a run after that much time even before N inputs; FUZZ_SEED
# picks the random seed (1 unless set, so a run can be repeated; 0 lets
# libFuzzer choose).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
target=${1:?usage: tools/fuzz.sh TARGET|all N}
runs=${2:?usage: tools/fuzz.sh TARGET|all N}
[[ $runs =~ ^[0-9]+$ ]] || { echo "fuzz: N must be a number of inputs, not '$runs'" >&2; exit 2; }

if [[ -z ${FUZZ_NO_BUILD:-} ]]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)" >/dev/null
fi

run_one() {
  local name=$1 program="build-fuzz/bin/fuzz_$1" seeds="tests/fuzz/corpus/$1"
  [[ -x $program && -d $seeds ]] || { echo "fuzz: no target '$name' (tests/fuzz/fuzz_$name.cpp)" >&2; return 2; }
  local work="build-fuzz/corpus/$name" log="build-fuzz/fuzz-$name.log"
  mkdir -p "$work" build-fuzz/artifacts
  local start=$SECONDS status=0
  # A small quarantine of freed memory (it still catches recent use after
  # free) keeps the 256 MB limit about the reader's own memory, not ASan's;
  # intercept_tls_get_addr=0 as in tools/test.sh.
  ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$program" "$work" "$seeds" -runs="$runs" -seed="${FUZZ_SEED:-1}" -timeout="${FUZZ_TIMEOUT:-1}" -rss_limit_mb=256 -malloc_limit_mb=256 \
    -max_len=65536 -max_total_time="${FUZZ_SECONDS:-0}" -artifact_prefix="build-fuzz/artifacts/$name-" -print_final_stats=1 >"$log" 2>&1 || status=$?
  local done_line
  done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -1 || true)
  if [[ $status -ne 0 ]]; then
    echo "fuzz $name: FAULT after $((SECONDS - start)) s (log $log):" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 >&2
    return 1
  fi
  echo "fuzz $name: ${done_line:-done} ($((SECONDS - start)) s, peak $(grep -oE 'peak_rss_mb: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?') MB)"
}

if [[ $target == all ]]; then
  failed=0
  for source in tests/fuzz/fuzz_*.cpp; do
    name=${source##*/fuzz_}
    run_one "${name%.cpp}" || failed=1
  done
  exit $failed
fi
run_one "$target"
