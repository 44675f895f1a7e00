#!/usr/bin/env bash
# The save question at close: a data file named on the command line joins
# the default figure as a series, so the figure is modified. File > Exit
# asks whether to save; Cancel keeps the window open and writes nothing.
# Asked again, Yes leads to Save As (the default figure is never saved under
# its own name); the figure is written under the typed name with the data
# file's path relative to it, then the program ends and keeps its settings.
source "$(dirname "$0")/harness.sh"

DEFAULT="$(dirname "$QP_BIN")/Default.qpf"
DEFAULT_SUM=$(sha256sum <"$DEFAULT")
DATA="$WORK/data/points.txt"
SAVED="$WORK/figures/With data.qpf"
mkdir -p "$WORK/data" "$WORK/figures" "$(dirname "$SETTINGS")"
awk 'BEGIN { for (i = 0; i <= 20; ++i) printf "%g %g\n", i / 2, i % 7 }' >"$DATA"
printf '[Options]\nFontSize=10\n' >"$SETTINGS"
SETTINGS_SUM=$(sha256sum <"$SETTINGS")

start_program "$DATA"
find_main_window
# The data file joins the figure through its data series dialog; as the
# figure's first series it brings its axes into use, whose dialogs follow.
confirm_series_dialog
close_axis_dialog "Xb axis"
close_axis_dialog "Yl axis"
focus_window "$MAIN_WINDOW"
frame_shown() { shot with-data "$MAIN_WINDOW" && [ "$SHOT_longest_dark_row" -ge 200 ]; }
wait_until 20 "the default figure with the data file" frame_shown

# File > Exit, then Cancel.
ask_at_exit() {
  focus_window "$MAIN_WINDOW"
  open_menu alt+f
  local known
  known=$(program_windows)
  press x
  QUESTION=$(wait_new_window "$known" 5)
  log "question at close: '$(xdotool getwindowname "$QUESTION")'"
  shot "question-$1" "$QUESTION"
  focus_window "$QUESTION"
}
ask_at_exit cancel
press Escape
wait_until 5 "the question to close" window_gone "$QUESTION"
program_running || fail "Cancel at the save question ended the program"
program_windows | grep -qx "$MAIN_WINDOW" || fail "Cancel at the save question closed the window"
[ "$(sha256sum <"$SETTINGS")" = "$SETTINGS_SUM" ] || fail "Cancel at the save question wrote the settings"

# File > Exit, then Yes: Save As with the typed name.
ask_at_exit yes
KNOWN=$(program_windows)
press alt+y
answer_file_dialog "$KNOWN" "Save As" "$SAVED"
wait_for_end ""
[ "$PROGRAM_STATUS" -eq 0 ] || fail "the program ended with status $PROGRAM_STATUS"

expect_figure_file "$SAVED"
cp "$SAVED" "$OUT/"
grep -qx '\.\./data/points\.txt' "$SAVED" || fail "the saved figure does not name its data file as ../data/points.txt"
[ "$(sha256sum <"$DEFAULT")" = "$DEFAULT_SUM" ] || fail "the default figure file was changed"
check_settings_order
expect_value LastFile "$SAVED"
expect_value RecentFile1 "$SAVED"
