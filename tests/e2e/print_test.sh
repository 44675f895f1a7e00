#!/usr/bin/env bash
# 'quillplot FIGURE print' where no printer can be used: the program says
# that the printer could not be started and, once that is read, ends with
# status 1, so that whoever printed through it learns that nothing came out.
source "$(dirname "$0")/harness.sh"

# A print server that is not there: no printer at all, whatever this
# machine has set up.
export CUPS_SERVER="$WORK/no-print-server"
copy_sample Spline "$WORK/figs"
settings_without_keys

start_program "$WORK/figs/Spline.qpf" print
find_main_window
MESSAGE=$(wait_new_window "$MAIN_WINDOW" 20)
log "message: '$(xdotool getwindowname "$MESSAGE")'"
shot no-printer "$MESSAGE"
focus_window "$MESSAGE"
press Return

program_ended() { ! program_running; }
wait_until 20 "the program to end after the message" program_ended
set +e
wait "$PROGRAM_PID"
PROGRAM_STATUS=$?
set -e
PROGRAM_PID=""
log "the program ended with status $PROGRAM_STATUS"
[ "$PROGRAM_STATUS" -eq 1 ] || fail "printing without a printer ended with status $PROGRAM_STATUS, not 1"
