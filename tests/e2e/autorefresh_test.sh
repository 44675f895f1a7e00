#!/usr/bin/env bash
# Auto refresh end to end: the program follows an outside producer through
# the flag file. Auto refresh is switched on by Options > Auto Refresh (access
# keys); the producer rewrites the first series' data file and deletes
# "Ready.flg"; the program reloads, redraws and creates the flag again, and
# the picture changes. A newer non-empty file without a deleted flag is
# followed too, a half-written file costs points, not the program, an empty
# file is ignored, and the values of "Quillplot.msg" reach the legend.
source "$(dirname "$0")/harness.sh"

FIGS="$WORK/figures"
copy_sample Legend "$FIGS"
FIGURE="$FIGS/Legend.qpf"
DATA="$FIGS/Legend.txt"
FLAG="$FIGS/Ready.flg"
FLAG_TEXT="This is a dummy file created by Quillplot. You can erase this file."
# The boxed legend shows the first value of the producer's message file.
sed -i 's/Means of 1991–2020/Means of ?1/' "$FIGURE"
grep -q 'Means of ?1' "$FIGURE" || fail "the sample's legend text has changed; the test needs a new place for ?1"

settings_without_keys

# Twelve months of three series; the shape changes with $1.
write_data() {
  awk -v k="$1" 'BEGIN { for (m = 1; m <= 12; ++m)
    printf "%d  %.1f  %.1f  %.1f\n", m, 10 + k * (m - 6.5), 10 - k * (m - 6.5), 5 + 2 * k + (m % 3) }'
}

flag_back() { [ -f "$FLAG" ]; }

start_program "$FIGURE"
find_main_window
wait_until 20 "the figure with its three series" shows_three_series before-on "$MAIN_WINDOW" 200
[ ! -e "$FLAG" ] || fail "Ready.flg exists before auto refresh is on"

# Options > Auto Refresh.
open_menu alt+o
press a
wait_until 5 "Ready.flg when auto refresh is switched on" flag_back
[ "$(head -n 1 "$FLAG" | tr -d '\r')" = "$FLAG_TEXT" ] || fail "Ready.flg holds '$(head -n 1 "$FLAG")'"
shot on "$MAIN_WINDOW"

# Round 1: a new data file, then the flag deleted, as a producer does.
write_data 2 >"$DATA"
rm -f "$FLAG"
START=$(date +%s%N)
wait_until 5 "Ready.flg to come back after a rewrite" flag_back
log "flag back after $((($(date +%s%N) - START) / 1000000)) ms"
changed_from() { shot "$2" "$MAIN_WINDOW" && [ "$(differing_pixels "$OUT/$1.png" "$OUT/$2.png")" -ge 500 ]; }
wait_until 5 "the picture to change after the rewrite" changed_from on round1
[ "$SHOT_longest_dark_row" -ge 200 ] || fail "the frame is gone after the rewrite"

# Round 2: a newer, non-empty file while the flag stays: the time stamp alone
# asks for the reload. The stamp is set ahead so that it is newer whatever
# the clock's resolution.
write_data -1 >"$DATA"
touch -d "@$(($(date +%s) + 2))" "$DATA"
wait_until 8 "the picture to change after a newer file" changed_from round1 round2
flag_back || fail "Ready.flg is missing after the time-stamp reload"
ROUND2_RED=$SHOT_red

# Round 3: a producer caught half-way through a line.
printf '1  -1.1  4.0  11.3\n2  -0.2  4.4  11.3\n3  3.3  6.' >"$DATA"
rm -f "$FLAG"
wait_until 5 "Ready.flg to come back after a half-written file" flag_back
program_running || fail "the program ended on a half-written data file"
wait_until 5 "the picture of the half-written file" changed_from round2 round3
# Only the maritime points of the two whole lines are left.
[ "$SHOT_red" -lt $((ROUND2_RED / 2)) ] || fail "the half-written file still shows $SHOT_red red pixels"

# An empty file, even a newer one, is ignored while the flag stays: the
# picture of the half-written file stays for a second and more.
: >"$DATA"
touch -d "@$(($(date +%s) + 3))" "$DATA"
picture_changed() { shot empty "$MAIN_WINDOW" && [ "$(differing_pixels "$OUT/round3.png" "$OUT/empty.png")" -gt 0 ]; }
if poll_until 2 picture_changed; then fail "an empty data file changed the picture"; fi
program_running || fail "the program ended on an empty data file"

# Round 4: a producer in its own process, several rewrites in a row, each
# waiting for the flag as the protocol says.
(
  for k in 1 3 2; do
    write_data "$k" >"$DATA"
    rm -f "$FLAG"
    deadline=$((SECONDS + 5))
    until [ -f "$FLAG" ]; do
      [ $SECONDS -lt $deadline ] || { echo "producer: no flag for k=$k"; exit 1; }
      sleep 0.05
    done
  done
) >"$WORK/producer.log" 2>&1 &
PRODUCER_PID=$!
wait_until 20 "the producer to finish" bash -c "! kill -0 $PRODUCER_PID 2>/dev/null"
set +e
wait "$PRODUCER_PID"
PRODUCER_STATUS=$?
set -e
PRODUCER_PID=""
cat "$WORK/producer.log" >&2
[ "$PRODUCER_STATUS" -eq 0 ] || fail "the producer saw no flag after one of its rewrites"
wait_until 5 "the last picture of the producer" changed_from round3 producer

# Round 5: only the message file changes; its first line replaces "?1".
printf 'WWWWWWWWWWWWWWWWWWWWWWWW\nsecond value\n' >"$FIGS/Quillplot.msg"
rm -f "$FLAG"
wait_until 5 "Ready.flg to come back after a new message file" flag_back
wait_until 5 "the legend to show the message file's value" changed_from producer message

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
check_settings_order
expect_value LastFile "$FIGURE"
