#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; fails when one fails.
# Then builds the same tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build/asan/ and runs them again: memory errors, undefined behaviour and
# leaks that pass unnoticed in the ordinary build fail there.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Runs a step and says how long it took, in wall time and in processor time
# (user and system, over all cores), so a slow phase shows in the log even on
# a machine that other work shares.
phase() {
  local name=$1
  shift
  echo "== $name"
  local TIMEFORMAT="== $name: %0R s wall, %0U s user, %0S s system"
  time "$@"
}

phase "setup" scripts/setup.sh
phase "build" scripts/build.sh
phase "tests" ctest --test-dir build/main --output-on-failure -j"$jobs" --timeout 600

build_asan() {
  cmake -S . -B build/asan -DQUILLPLOT_SANITIZE=ON -DQUILLPLOT_BUILD_BENCH=OFF >/dev/null
  cmake --build build/asan -j"$jobs"
}
phase "sanitizer build" build_asan
# The sanitizers' options come from the build tree (see cmake/Sanitizers.cmake).
phase "sanitizer tests" ctest --test-dir build/asan --output-on-failure -j"$jobs" --timeout 900
