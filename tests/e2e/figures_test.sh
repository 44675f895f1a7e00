#!/usr/bin/env bash
# Figures from the command line and side by side: an unquoted path with a
# blank opens its figure; File > Open (Ctrl+O) of a second figure, answered
# "No" to erasing the first, shows both with the current one outlined in
# green; the recent files put the newest first; a figure that does not
# exist gives a message, then the default figure.
source "$(dirname "$0")/harness.sh"

FIGS="$WORK/My Figures"
copy_sample Legend "$FIGS"
copy_sample Spline "$FIGS"
settings_without_keys

caption_is() { [ "$(xdotool getwindowname "$MAIN_WINDOW")" = "$1" ]; }

# The shell splits the unquoted path at its blank; the program joins it again.
start_program "$WORK/My" "Figures/Legend.qpf"
find_main_window
wait_until 20 "the figure of the path with a blank" shows_three_series legend "$MAIN_WINDOW" 200
caption_is "Quillplot - Legend" || fail "caption '$(xdotool getwindowname "$MAIN_WINDOW")'"
[ "$SHOT_lime" -lt 50 ] || fail "one figure alone is outlined"

# Ctrl+O, the file name typed into the open dialog, then "No" to erasing.
KNOWN=$(program_windows)
press ctrl+o
answer_file_dialog "$KNOWN" "Open" "$FIGS/Spline.qpf"
QUESTION=$(wait_new_window "$KNOWN" 5)
log "question: '$(xdotool getwindowname "$QUESTION")'"
shot question "$QUESTION"
focus_window "$QUESTION"
press alt+n
wait_until 5 "the question to close" window_gone "$QUESTION"
focus_window "$MAIN_WINDOW"
wait_until 5 "the caption of the second figure" caption_is "Quillplot - Spline"
both_shown() { shows_three_series side-by-side "$MAIN_WINDOW" 200 && [ "$SHOT_lime" -ge 200 ]; }
wait_until 5 "both figures, the current one outlined in green" both_shown

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
check_settings_order
# Closing asks about the figures from the current one down and ends on the
# first figure opened, whose name is the last file.
expect_value LastFile "$FIGS/Legend.qpf"
expect_value RecentFile1 "$FIGS/Spline.qpf"
expect_value RecentFile2 "$FIGS/Legend.qpf"

# A figure that does not exist: a message, then the default figure.
start_program "$WORK/none.qpf"
find_main_window
MESSAGE=$(wait_new_window "$MAIN_WINDOW" 20)
log "message: '$(xdotool getwindowname "$MESSAGE")'"
shot missing-message "$MESSAGE"
focus_window "$MESSAGE"
press Return
wait_until 5 "the message to close" window_gone "$MESSAGE"
wait_until 5 "the default figure" caption_is "Quillplot"
exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
