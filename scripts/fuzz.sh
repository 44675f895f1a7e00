#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build/fuzz and runs each
# for SECONDS (600 by default), one after another.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (all targets when none is named)
#
# Every run starts from the target's seed corpus (fuzz/corpus/<name>) and keeps
# the inputs it finds new in build/fuzz/fuzz-corpus/<target>, so a second run
# goes on from there; the seed corpus is never written. An input that crashes,
# leaks, trips a sanitizer or runs longer than 10 s is kept in
# build/fuzz/fuzz-artifacts/<target>/ and the script exits non-zero once all
# the targets have run. Logs: build/fuzz/fuzz-logs/<target>.log.
# JOBS sets the build's parallel jobs (1 by default: the fuzzing is the load).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

build=build/fuzz
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLPLOT_FUZZ=ON -DQUILLPLOT_BUILD_BENCH=OFF >/dev/null

declare -A corpus_of
all=()
while read -r name dir; do
  [ -n "$name" ] || continue
  corpus_of[$name]=$dir
  all+=("$name")
done <"$build/fuzz-targets.txt"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all[@]}"); fi
for t in "${targets[@]}"; do
  if [ -z "${corpus_of[$t]:-}" ]; then
    echo "unknown fuzz target '$t' (known: ${all[*]})" >&2
    exit 2
  fi
done

cmake --build "$build" -j"${JOBS:-1}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for t in "${targets[@]}"; do
  scratch=$build/fuzz-corpus/$t
  artifacts=$build/fuzz-artifacts/$t
  log=$build/fuzz-logs/$t.log
  mkdir -p "$scratch" "$artifacts" "$(dirname "$log")"
  echo "== $t: ${seconds}s, log $log"
  status=0
  "$build/fuzz/$t" "$scratch" "${corpus_of[$t]}" -max_total_time="$seconds" -timeout=10 \
    -detect_leaks=1 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    >"$log" 2>&1 || status=$?
  # A sanitizer that reports without stopping (or a run that stops with 0)
  # still counts as a fault.
  if [ $status -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    failed+=("$t")
    echo "   FAULT (exit $status):"
    grep -E 'ERROR:|runtime error:|Test unit written|broken invariant' "$log" | head -5 | sed 's/^/   /'
  fi
  grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" | sed 's/^/   /'
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "faults in: ${failed[*]}" >&2
  exit 1
fi
echo "no faults in: ${targets[*]}"
