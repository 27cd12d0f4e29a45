#!/usr/bin/env bash
# Sets up the machine, builds the release and the sanitizer builds, and runs every test in both;
# then short runs of the fuzz targets, the crash trials and the soak. Prints each stage's time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}
build() { cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"; }

# The sanitizer test preset sets intercept_tls_get_addr=0: with it on, GCC 12's and
# clang 14's runtimes can take a malloc'd thread-local block of the GL driver for
# an old glibc header and LeakSanitizer's exit check then crashes, by chance, after
# a test has passed. Leak checking stays on for every test.
all_start=$SECONDS
stage "setup" bash tools/setup.sh
for preset in release asan; do
  stage "$preset: configure and build" build "$preset"
  stage "$preset: tests" ctest --preset "$preset" -j "$jobs"
done
stage "fuzz: build and a short run of each target" bash tools/fuzz.sh all 300
stage "crash trials" bash tools/crash-trials.sh 20
stage "soak" bash tools/soak.sh 1
echo "== all: $((SECONDS - all_start)) s"
