#!/usr/bin/env bash
# The default figure is never written under its own name: switching auto
# refresh on for it first asks to save it ("Please save current figure.")
# and opens Save As, driven here by keys. The figure lands under the typed
# name, the window takes that name, the default figure is unchanged, and a
# figure without series keeps its flag file in the working folder.
source "$(dirname "$0")/harness.sh"

DEFAULT="$(dirname "$QP_BIN")/Default.qpf"
DEFAULT_SUM=$(sha256sum <"$DEFAULT")
SAVED="$WORK/saved/Mine.qpf"
mkdir -p "$WORK/saved" "$WORK/cwd"
settings_without_keys

cd "$WORK/cwd"
start_program "$DEFAULT"
find_main_window
frame_shown() { shot default "$MAIN_WINDOW" && [ "$SHOT_longest_dark_row" -ge 200 ] && [ "$SHOT_longest_dark_column" -ge 150 ]; }
wait_until 20 "the frame of the default figure" frame_shown

# Options > Auto Refresh: first the request to save, then Save As.
open_menu alt+o
KNOWN=$(program_windows)
press a
MESSAGE=$(wait_new_window "$KNOWN" 5)
log "message: '$(xdotool getwindowname "$MESSAGE")'"
shot message "$MESSAGE"
focus_window "$MESSAGE"
press Return
KNOWN+=$'\n'"$MESSAGE"
answer_file_dialog "$KNOWN" "Save As" "$SAVED"
expect_figure_file "$SAVED"
titled() { [ "$(xdotool getwindowname "$MAIN_WINDOW")" = "Quillplot - Mine" ]; }
wait_until 5 "the caption 'Quillplot - Mine'" titled
flag_in_cwd() { [ -f "$WORK/cwd/Ready.flg" ]; }
wait_until 5 "Ready.flg in the working folder (the figure has no series)" flag_in_cwd
[ "$(sha256sum <"$DEFAULT")" = "$DEFAULT_SUM" ] || fail "the default figure file was changed"

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
check_settings_order
expect_value LastFile "$SAVED"
expect_value RecentFile1 "$SAVED"
[ "$(sha256sum <"$DEFAULT")" = "$DEFAULT_SUM" ] || fail "the default figure file was changed at close"
