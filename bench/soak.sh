#!/usr/bin/env bash
# Soak run of auto refresh: the window follows an outside producer for a long
# time without growing and ends on the producer's last data.
#
# The real program runs in an X server of its own with a fresh HOME (the
# steps of the end-to-end tests, tests/e2e/harness.sh). It opens three
# figures side by side, all drawing the three columns of one data file in a
# scratch folder, and auto refresh is switched on by Options > Auto Refresh
# (access keys). A producer in its own process then rewrites the data file
# in place ten times a second for SECONDS, each time deleting "Ready.flg" as
# the protocol asks, without waiting for the flag to come back (it counts
# the rewrites the flag acknowledged). Every few seconds the program's
# resident memory (VmRSS) is sampled into rss.csv.
#
# At the end the producer, now waiting for the flag as a careful producer
# does, writes a last data set that no earlier one resembles: only the red
# series, high in the frames. The run checks that the window shows it (red
# but no green or blue in the figures) and that its picture matches a fresh
# start of the program on the same three figures and the same data.
#
# Printed: the resident memory after the first minute (after a tenth of a
# shorter run), at the end, and their ratio; the rewrites and the rounds
# shown. The run fails when the end is more than 5 % above the first
# figure, when the program ends, or when the last data are not shown.
#
#   bench/soak.sh [SECONDS]    (default 600; build folder: $BUILD_DIR, default
#                               build/release when it exists, else build/main)
#
# ctest runs a short version (e2e_soak, label gui) with QP_BIN and QP_SHOT set.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DURATION=${1:-600}
[[ "$DURATION" =~ ^[0-9]+$ ]] && [ "$DURATION" -ge 10 ] || { echo "usage: bench/soak.sh [SECONDS >= 10]" >&2; exit 2; }

if [ -z "${QP_BIN:-}" ]; then
  if [ -z "${BUILD_DIR:-}" ]; then
    BUILD_DIR=$ROOT/build/main
    [ -f "$ROOT/build/release/CMakeCache.txt" ] && BUILD_DIR=$ROOT/build/release
  fi
  [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j2 --target quillplot qp_e2e_shot >/dev/null
  export QP_BIN=$BUILD_DIR/app/quillplot QP_SHOT=$BUILD_DIR/tests/e2e/qp_e2e_shot
  export QP_E2E_OUT=${QP_E2E_OUT:-$BUILD_DIR/bench/out}
fi
source "$ROOT/tests/e2e/harness.sh"

# Seconds between memory samples; the first figure is taken after a minute,
# or after a tenth of a shorter run.
SAMPLE_EVERY=$((DURATION >= 120 ? 5 : 1))
FIRST_AT=$((DURATION / 10 < 60 ? DURATION / 10 : 60))
# Growth allowed from the first figure to the end, in per cent.
GROWTH_LIMIT=5

SCRATCH="$WORK/soak"
DATA="$SCRATCH/soak.txt"
FLAG="$SCRATCH/Ready.flg"
mkdir -p "$SCRATCH"

# Twelve months of the three series, round $1 of the producer. The values
# stay in the lower three quarters of the frame (y from -10 to 30) and the
# marks clear its edges.
write_round() {
  awk -v k="$1" 'BEGIN { p = k * 0.37
    for (m = 1; m <= 12; ++m)
      printf "%d  %.2f  %.2f  %.2f\n", m, 8 + 9 * sin(p + m / 2), 8 + 9 * cos(p - m / 3), 8 + 9 * sin(2 * p + m / 4) }'
}
# The last data: the blue and green columns unreadable (missing points),
# the red series alone in the top quarter.
write_final() {
  awk 'BEGIN { for (m = 1; m <= 12; ++m) printf "%d  -  -  %.2f\n", m, 24 + 3 * (m % 2) }'
}

# Figure N of three: the three columns of the data file as blue, green and
# red marks and lines, fixed axes, titles but no legend box (its series
# indicators would show the colours whatever the data), its frame beside
# the others.
write_figure() {
  local n=$1 left=$2
  cat <<FIG
Figure property file for Quillplot ver.2.90

-1

3

soak.txt
1 0 2 0 1 0 0
1  0.3  16711680 11  1.8  16711680
0   1*X+0    0   1*Y+0
0  8  0  0  0  0

soak.txt
1 0 3 0 1 0 0
2  0.3  32768 14  1.8  32768
0   1*X+0    0   1*Y+0
0  8  0  0  0  0

soak.txt
1 0 4 0 1 0 0
4  0.3  255 12  1.8  255
0   1*X+0    0   1*Y+0
0  8  0  0  0  0

[Frame]
60 40 $left 20 0.3 10 16777215 0 1
Arial

[X-axis]
14  0  7  1  0  0  0  0  0  0
[U-axis]
14  0  7  1  0  0  0  0  0  0
[Y-axis]
30  -10  4  2  0  0  0  1  0
[R-axis]
30  -10  4  2  0  0  0  0  0

[Titles & legends]
5

[3]Soak $n\n
5  0.0  0.0  0  2.0
[3]Month\n
5  0.0  0.0  0  0.0

5  0.0  0.0  0  0.0
[3]Value\n
5  0.0  0.0  0  0.0

5  0.0  0.0  0  0.0

[Arrow]
0

[Definite Integral]
0  -9999  -9999  -9999  -9999

[Global Variables]
          
0  0  0  0  0  0

[Background Image]

0  0
FIG
}

FIGURES=("$SCRATCH/soak1.qpf" "$SCRATCH/soak2.qpf" "$SCRATCH/soak3.qpf")
# The window fits the first figure opened: it is the one on the right, so
# that the window shows all three.
write_figure 1 150 >"${FIGURES[0]}"
write_figure 2 20 >"${FIGURES[1]}"
write_figure 3 85 >"${FIGURES[2]}"
write_round 0 >"$DATA"
settings_without_keys

caption_is() { [ "$(xdotool getwindowname "$MAIN_WINDOW")" = "$1" ]; }

# The first figure from the command line, the others by File > Open
# (Ctrl+O), each answered "No" to erasing the figures already shown.
open_three_figures() {
  start_program "${FIGURES[0]}"
  find_main_window
  wait_until 30 "the first figure" caption_is "Quillplot - soak1"
  local n known question
  for n in 2 3; do
    focus_window "$MAIN_WINDOW"
    known=$(program_windows)
    press ctrl+o
    answer_file_dialog "$known" "Open" "${FIGURES[n - 1]}"
    question=$(wait_new_window "$known" 5)
    log "question: '$(xdotool getwindowname "$question")'"
    focus_window "$question"
    press alt+n
    wait_until 5 "the question to close" window_gone "$question"
    focus_window "$MAIN_WINDOW"
    wait_until 10 "figure $n" caption_is "Quillplot - soak$n"
  done
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PROGRAM_PID/status" 2>/dev/null; }
flag_back() { [ -f "$FLAG" ]; }

# The producer: a rewrite every 100 ms until the deadline (microseconds of
# the epoch), then its counts on standard output.
produce() {
  local deadline=$1 k=0 shown=0 next now pause
  next=${EPOCHREALTIME/./}
  while now=${EPOCHREALTIME/./}; [ "$now" -lt "$deadline" ]; do
    # The flag came back since the last rewrite: that round was shown.
    [ $k -gt 0 ] && [ -e "$FLAG" ] && shown=$((shown + 1))
    k=$((k + 1))
    write_round "$k" >"$DATA"
    rm -f "$FLAG"
    next=$((next + 100000))
    now=${EPOCHREALTIME/./}
    pause=$((next - now))
    if [ $pause -gt 0 ]; then
      sleep "$(printf '%d.%06d' $((pause / 1000000)) $((pause % 1000000)))"
    else
      next=$now  # late: no catching up with a burst of rewrites
    fi
  done
  echo "$k $shown"
}

# The window's canvas screenshot shows the last data: the red series and no
# blue or green at all (every earlier round has all three).
shows_final() {
  shot "$1" "$MAIN_WINDOW" && [ "$SHOT_red" -ge 60 ] && [ "$SHOT_green" -eq 0 ] && [ "$SHOT_blue" -eq 0 ]
}

# --- Three figures and auto refresh on -----------------------------------
open_three_figures
all_three_shown() { shows_three_series start "$MAIN_WINDOW" 150 && [ "$SHOT_lime" -ge 200 ]; }
wait_until 10 "the three figures" all_three_shown
[ ! -e "$FLAG" ] || fail "Ready.flg exists before auto refresh is on"
open_menu alt+o
press a
wait_until 5 "Ready.flg when auto refresh is switched on" flag_back

# --- The soak --------------------------------------------------------------
log "soak of $DURATION s: a rewrite every 100 ms, memory every $SAMPLE_EVERY s"
START=$SECONDS
produce $((${EPOCHREALTIME/./} + DURATION * 1000000)) >"$WORK/producer.out" 2>"$WORK/producer.log" &
PRODUCER_PID=$!
echo "seconds,rss_kb" >"$OUT/rss.csv"
FIRST_KB=""
LAST_KB=""
while kill -0 "$PRODUCER_PID" 2>/dev/null; do
  program_running || fail "the program ended during the soak"
  LAST_KB=$(rss_kb)
  ELAPSED=$((SECONDS - START))
  echo "$ELAPSED,$LAST_KB" >>"$OUT/rss.csv"
  if [ -z "$FIRST_KB" ] && [ $ELAPSED -ge $FIRST_AT ]; then
    FIRST_KB=$LAST_KB
    FIRST_ELAPSED=$ELAPSED
    log "resident memory after $ELAPSED s: $FIRST_KB kB"
  fi
  sleep "$SAMPLE_EVERY"
done
set +e
wait "$PRODUCER_PID"
PRODUCER_STATUS=$?
set -e
PRODUCER_PID=""
[ "$PRODUCER_STATUS" -eq 0 ] || { cat "$WORK/producer.log" >&2; fail "the producer failed"; }
read -r REWRITES SHOWN <"$WORK/producer.out"
program_running || fail "the program ended during the soak"
END_KB=$(rss_kb)
echo "$((SECONDS - START)),$END_KB" >>"$OUT/rss.csv"
log "producer: $REWRITES rewrites, $SHOWN of them acknowledged by the flag"
RATIO=$(awk -v a="$FIRST_KB" -v b="$END_KB" 'BEGIN { printf "%.3f", b / a }')
log "resident memory at the end: $END_KB kB, $RATIO times the first figure"

# --- The last data ---------------------------------------------------------
# A careful producer: the flag of the last round first, then the data, then
# the flag deleted; the flag coming back means the data are shown.
wait_until 10 "Ready.flg after the last round of the soak" flag_back
write_final >"$DATA"
rm -f "$FLAG"
wait_until 10 "Ready.flg after the last data" flag_back
wait_until 10 "the last data in the window" shows_final final
FINAL_RED=$SHOT_red
log "the last data are shown (red pixels $FINAL_RED, no green or blue)"

# The same figures and data drawn by a fresh start must look the same.
exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
open_three_figures
wait_until 10 "the last data in a fresh start" shows_final reference
DIFFERING=$(differing_pixels "$OUT/final.png" "$OUT/reference.png")
log "pixels differing from a fresh start: $DIFFERING"
# None should differ; a stale picture under the refreshed one differs by
# thousands (text drawn over itself at every refresh thickens).
[ "$DIFFERING" -le 20 ] || fail "the window after the soak differs from a fresh start by $DIFFERING pixels"

# --- Figures -----------------------------------------------------------------
{
  echo "soak of auto refresh: $DURATION s, three figures, load $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "  rewrites $REWRITES (every 100 ms), acknowledged by Ready.flg $SHOWN"
  echo "  resident memory after $FIRST_ELAPSED s: $FIRST_KB kB, at the end: $END_KB kB, ratio $RATIO (limit 1.0$GROWTH_LIMIT)"
  echo "  last data shown: yes (red $FINAL_RED px, no green or blue; $DIFFERING px differ from a fresh start)"
  echo "  samples: $OUT/rss.csv"
} | tee "$OUT/summary.txt"
# Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB,
# so resident memory grows whatever the program does; LeakSanitizer guards
# that build instead (QP_SOAK_NO_MEMORY_CHECK=1).
[ "${QP_SOAK_NO_MEMORY_CHECK:-0}" = 1 ] || [ $((END_KB * 100)) -le $((FIRST_KB * (100 + GROWTH_LIMIT))) ] ||
  fail "resident memory grew from $FIRST_KB kB to $END_KB kB (more than $GROWTH_LIMIT %)"
