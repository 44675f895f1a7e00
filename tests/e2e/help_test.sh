#!/usr/bin/env bash
# Help on a plain desktop: no web browser and no xdg-open on the path. F1 on
# the figure, pressed for real, brings up the program's own help reader on
# the main window's page; Alt+C closes it. The same runs once without a
# window manager and once under openbox, as on a desktop with one.
source "$(dirname "$0")/harness.sh"

FIGS="$WORK/figures"
copy_sample Legend "$FIGS"
FIGURE="$FIGS/Legend.qpf"
settings_without_keys

# A path that holds no program at all: nothing could show an HTML page.
NO_BROWSER="$WORK/no-browser"
mkdir -p "$NO_BROWSER"

WM_PID=""
stop_window_manager() {
  if [ -n "$WM_PID" ] && kill -0 "$WM_PID" 2>/dev/null; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
  fi
  WM_PID=""
}
trap 'status=$?; stop_window_manager; (exit $status); e2e_cleanup' EXIT

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh installs it)"
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  if ! poll_until 20 wm_running; then
    cp "$WORK/openbox.log" "$OUT/" 2>/dev/null || true
    fail "openbox did not take the screen (see openbox.log)"
  fi
  log "openbox on $DISPLAY (pid $WM_PID)"
}

reader_id() { xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^Help - The main window$' 2>/dev/null | head -n 1; }
has_reader() { [ -n "$(reader_id)" ]; }

# One run: F1 opens the reader, which shows the page; Alt+C closes it.
f1_shows_reader() {
  local label=$1 reader
  log "--- $label ---"
  # Started with the path that has no browser in it.
  log "starting: PATH=$NO_BROWSER quillplot $FIGURE"
  PATH="$NO_BROWSER" "$QP_BIN" "$FIGURE" >>"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  find_main_window
  wait_until 20 "the figure" shows_three_series "figure-$label" "$MAIN_WINDOW" 200
  focus_window "$MAIN_WINDOW"
  press F1
  wait_until 10 "the help reader" has_reader
  reader=$(reader_id)
  [ "$reader" != "$MAIN_WINDOW" ] || fail "the page was shown in the main window"
  log "reader $reader: '$(xdotool getwindowname "$reader")'"
  shot "reader-$label" "$reader"
  [ "$SHOT_width" -ge 300 ] && [ "$SHOT_height" -ge 200 ] || fail "the reader is ${SHOT_width}x${SHOT_height}"
  # The page's heading and text are drawn in it.
  [ "$SHOT_longest_dark_column" -ge 8 ] || fail "no text in the reader (longest dark column $SHOT_longest_dark_column)"
  # No window tells that nothing could be started.
  if grep -q 'No application' "$WORK/program.log"; then fail "a message says no application could be started"; fi
  focus_window "$reader"
  press alt+c
  wait_until 5 "the reader to close" window_gone "$reader"
  exit_by_menu
  [ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
}

f1_shows_reader bare
start_window_manager
f1_shows_reader openbox
stop_window_manager
