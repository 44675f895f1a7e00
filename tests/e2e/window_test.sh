#!/usr/bin/env bash
# The program a user starts, end to end in a real X server: a first run on a
# copy of the three-series sample shows the figure; zoom and the navy
# background are changed through the menus by their access keys; File > Exit
# writes the settings in their order; a second run without arguments reopens
# the last figure with the stored zoom and background, writes no new
# association, and is closed by File > Exit with the mouse.
source "$(dirname "$0")/harness.sh"

FIGS="$WORK/figures"
copy_sample Legend "$FIGS"
FIGURE="$FIGS/Legend.qpf"

# The windows of the first run that are not the main window (the welcome
# message, which closes by itself, and the screen-size question, answered
# with its default) are seen to and closed.
see_first_run_windows() {
  local known=$MAIN_WINDOW id timeout=8
  for _ in 1 2 3; do
    poll_until "$timeout" has_new_window "$known" || break
    id=$(new_window_id "$known")
    log "first-run window $id: '$(xdotool getwindowname "$id")'"
    shot "first-run-$id" "$id"
    if poll_until 5 window_gone "$id"; then
      log "it closed by itself"
    else
      focus_window "$id"
      press Return
      wait_until 5 "the first-run window to close" window_gone "$id"
    fi
    # The next one may already be up: only the windows seen so far are known.
    known+=$'\n'"$id"
    timeout=3
  done
  focus_window "$MAIN_WINDOW"
}

# --- First run -------------------------------------------------------------
[ ! -e "$SETTINGS" ] || fail "the fresh HOME already has settings"
start_program "$FIGURE"
find_main_window
wait_until 20 "the figure with its three series" shows_three_series figure "$MAIN_WINDOW" 200
FRAME_ROW=$SHOT_longest_dark_row
FRAME_COLUMN=$SHOT_longest_dark_column
cp "$OUT/figure.png" "$OUT/window.png"
see_first_run_windows

# The association of .qpf files, written on the first run only.
DESKTOP="$XDG_DATA_HOME/applications/quillplot.desktop"
[ -f "$DESKTOP" ] || fail "the first run wrote no desktop entry $DESKTOP"
grep -qs '\*\.qpf' "$XDG_DATA_HOME/mime/packages/quillplot.xml" || fail "the first run wrote no MIME type for *.qpf"
DESKTOP_STAMP=$(stat -c %Y.%s "$DESKTOP")

# View > Zoom of Display: 150 %, typed into its question box.
open_menu alt+v
KNOWN=$(program_windows)
press z
ASK=$(wait_new_window "$KNOWN" 5)
log "zoom question: '$(xdotool getwindowname "$ASK")'"
focus_window "$ASK"
press ctrl+a
xdotool type --delay 40 150
press Return
wait_until 5 "the zoom question to close" window_gone "$ASK"
focus_window "$MAIN_WINDOW"
# The window keeps its size, so the frame grows until the view clips it.
frame_grown() {
  shot zoomed "$MAIN_WINDOW" &&
    { [ "$SHOT_longest_dark_row" -ge $((FRAME_ROW * 6 / 5)) ] || [ "$SHOT_longest_dark_column" -ge $((FRAME_COLUMN * 6 / 5)) ]; }
}
wait_until 5 "the frame to grow with the zoom" frame_grown

# View > Navy Background.
open_menu alt+v
press n
navy_shown() { shot navy "$MAIN_WINDOW" && [ "$SHOT_navy" -ge 20000 ]; }
wait_until 5 "the navy background" navy_shown

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
check_settings_order
expect_value LastFile "$FIGURE"
expect_value RecentFile1 "$FIGURE"
expect_value BGcolor 8388608
expect_value MagScreen 1.5
# Samples top up the recent list after the figure.
ini_value "$SETTINGS" RecentFile2 | grep -q '/Samples/.*\.qpf$' || fail "the samples do not top up the recent files"
cp "$SETTINGS" "$OUT/Quillplot-first.ini"

# --- Second run: no arguments, the last figure and the stored settings -------
start_program
find_main_window
case "$(xdotool getwindowname "$MAIN_WINDOW")" in
  *Legend*) ;;
  *) fail "the second run does not show the last figure: '$(xdotool getwindowname "$MAIN_WINDOW")'" ;;
esac
reopened() { shot second-run "$MAIN_WINDOW" && [ "$SHOT_navy" -ge 20000 ] && [ "$SHOT_red" -ge 40 ] && [ "$SHOT_blue" -ge 40 ]; }
wait_until 20 "the last figure on the navy background" reopened
exit_by_mouse
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
[ "$(stat -c %Y.%s "$DESKTOP")" = "$DESKTOP_STAMP" ] || fail "the second run wrote the association again"
check_settings_order
expect_value LastFile "$FIGURE"
expect_value MagScreen 1.5
