#!/usr/bin/env bash
# A data series added by File > Open Data with real key presses: the menu by
# its access keys, the data file's name typed into the file dialog, Return
# for OK in the data series dialog. File > Save then writes the figure with
# the new series, its data file named relative to the figure, without a
# question; once another program has changed the file, Save says so and No
# leaves that program's text alone.
source "$(dirname "$0")/harness.sh"

FIGS="$WORK/figures"
DATA="$WORK/data/points.txt"
copy_sample Legend "$FIGS"
mkdir -p "$WORK/data"
awk 'BEGIN { for (i = 1; i <= 8; ++i) printf "%d %d\n", i, i * i }' >"$DATA"
settings_without_keys
# Line 5 of a figure file holds its number of series.
SERIES_BEFORE=$(sed -n 5p "$FIGS/Legend.qpf" | tr -d '\r ')

start_program "$FIGS/Legend.qpf"
find_main_window
frame_shown() { shot before "$MAIN_WINDOW" && [ "$SHOT_longest_dark_row" -ge 200 ]; }
wait_until 20 "the figure" frame_shown

open_menu alt+f
KNOWN=$(program_windows)
press d
answer_file_dialog "$KNOWN" "Open" "$DATA"
confirm_series_dialog
focus_window "$MAIN_WINDOW"

# Saving over the figure's own file, as it was read: no question.
save_by_menu
saved() { grep -q 'points\.txt' "$FIGS/Legend.qpf"; }
wait_until 10 "the figure to be saved with the new series" saved
expect_figure_file "$FIGS/Legend.qpf"
cp "$FIGS/Legend.qpf" "$OUT/"
grep -qx '\.\./data/points\.txt' "$FIGS/Legend.qpf" || fail "the new series is not named as ../data/points.txt"
SERIES_AFTER=$(sed -n 5p "$FIGS/Legend.qpf" | tr -d '\r ')
[ "$SERIES_AFTER" -eq $((SERIES_BEFORE + 1)) ] || fail "$SERIES_AFTER series saved, expected $((SERIES_BEFORE + 1))"
log "saved with $SERIES_AFTER series"

# Another program changes the figure file: File > Save asks, and No leaves
# the file as that program wrote it.
printf '\n' >>"$FIGS/Legend.qpf"
THEIRS=$(sha256sum <"$FIGS/Legend.qpf")
focus_window "$MAIN_WINDOW"
open_menu alt+f
KNOWN=$(program_windows)
press s
QUESTION=$(wait_new_window "$KNOWN" 5)
log "question: '$(xdotool getwindowname "$QUESTION")'"
shot changed-on-disk "$QUESTION"
focus_window "$QUESTION"
press alt+n
wait_until 5 "the question to close" window_gone "$QUESTION"
[ "$(sha256sum <"$FIGS/Legend.qpf")" = "$THEIRS" ] || fail "No to the question wrote over the changed file"

# Edit > List of Data Series lists the new series with the others.
focus_window "$MAIN_WINDOW"
open_menu alt+e
KNOWN=$(program_windows)
# The list's own access key opens it.
press d
LIST=$(wait_new_window "$KNOWN" 5)
[ "$(xdotool getwindowname "$LIST")" = "List of Data Series" ] || fail "'$(xdotool getwindowname "$LIST")' instead of the list"
focus_window "$LIST"
shot list "$LIST"
press Escape
wait_until 5 "the list to close" window_gone "$LIST"

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "the program ended with status $PROGRAM_STATUS"
