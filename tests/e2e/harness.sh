# Shared steps of the end-to-end tests, sourced by each test script.
#
# A test runs the real program in an X server of its own (Xvfb on a free
# display) with a fresh HOME and XDG folders, drives it only by real input
# events (xdotool through the XTEST extension), and checks screenshots and
# the files the program writes. Everything it started is stopped on exit,
# also when a check fails.
#
# Environment (set by ctest): QP_BIN (the program), QP_SHOT (the screenshot
# program), QP_E2E_OUT (a folder for the screenshots and logs of the run),
# and QP_E2E_WM=openbox to run the program under a window manager: placing,
# stacking and focus of windows are then the manager's, as on a desktop.
set -euo pipefail

: "${QP_BIN:?QP_BIN names the program}"
: "${QP_SHOT:?QP_SHOT names the screenshot program}"
QP_E2E_OUT=${QP_E2E_OUT:-$(pwd)/e2e-out}

E2E_NAME=$(basename "$0" .sh)${QP_E2E_WM:+-$QP_E2E_WM}
OUT="$QP_E2E_OUT/$E2E_NAME"
rm -rf "$OUT"
mkdir -p "$OUT"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qp-e2e.XXXXXX")
XVFB_PID=""
WM_PID=""
PROGRAM_PID=""
PROGRAM_STATUS=""
MAIN_WINDOW=""

log() { echo "[$E2E_NAME $(date +%T.%3N)] $*" >&2; }
# A failed check is logged with a screenshot of the whole screen.
fail() {
  log "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ]; then
    "$QP_SHOT" grab 0 "$OUT/failure.png" >/dev/null 2>&1 || true
  fi
  exit 1
}

e2e_cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    log "stopping the program (pid $PROGRAM_PID)"
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  if [ -n "${PRODUCER_PID:-}" ] && kill -0 "$PRODUCER_PID" 2>/dev/null; then
    kill "$PRODUCER_PID" 2>/dev/null || true
    wait "$PRODUCER_PID" 2>/dev/null || true
  fi
  if [ -n "$WM_PID" ] && kill -0 "$WM_PID" 2>/dev/null; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  [ -f "$WORK/program.log" ] && cp "$WORK/program.log" "$OUT/" 2>/dev/null
  # The first run's database refresh runs detached and may still be writing
  # into the fresh HOME: a folder it refills is no failure of the test.
  rm -rf "$WORK" 2>/dev/null || rm -rf "$WORK" 2>/dev/null || true
  if [ $status -eq 0 ]; then log "passed"; else log "failed; screenshots and logs in $OUT"; fi
  exit $status
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# A fresh user: HOME, the XDG folders and the locale are the test's own, so
# the run neither reads nor writes the settings of whoever runs the tests.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
export XAUTHORITY="$WORK/Xauthority"
export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR 2>/dev/null || true
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
SETTINGS="$XDG_CONFIG_HOME/Quillplot/Quillplot.ini"

# Not a first run: an existing settings file without keys gives the defaults.
settings_without_keys() {
  mkdir -p "$(dirname "$SETTINGS")"
  printf '[Options]\n' >"$SETTINGS"
}

# Polls a shell condition every 0.1 s until it holds or TIMEOUT seconds pass.
#   wait_until TIMEOUT WHAT COMMAND...
# poll_until gives up quietly (status 1); wait_until fails the test.
poll_until() {
  local timeout=$1
  shift
  local deadline=$((SECONDS + timeout))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
wait_until() {
  local timeout=$1 what=$2
  shift 2
  poll_until "$timeout" "$@" || fail "timed out after ${timeout} s waiting for $what"
}

# Starts Xvfb on the first free display from a number derived from the
# process id (other test runs may hold some), with an authority cookie.
start_xvfb() {
  local n=$((100 + $$ % 300)) tries=0
  while [ $tries -lt 50 ]; do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      touch "$XAUTHORITY"
      xauth -q -f "$XAUTHORITY" add ":$n" . "$(mcookie)"
      Xvfb ":$n" -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x1024x24 -dpi 96 >"$WORK/xvfb.log" 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      local deadline=$((SECONDS + 15))
      while kill -0 "$XVFB_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        if xdpyinfo >/dev/null 2>&1; then
          log "Xvfb on $DISPLAY (pid $XVFB_PID)"
          start_window_manager
          return 0
        fi
        sleep 0.1
      done
      # Another run took this display between the check and the start.
      kill "$XVFB_PID" 2>/dev/null || true
      wait "$XVFB_PID" 2>/dev/null || true
      XVFB_PID=""
    fi
    n=$((n + 1))
    tries=$((tries + 1))
  done
  fail "no free X display for Xvfb"
}

# The window manager named by QP_E2E_WM, once it manages the screen (it
# names itself on the root window).
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
  case "${QP_E2E_WM:-}" in
    "") return 0 ;;
    openbox) ;;
    *) fail "unknown window manager '$QP_E2E_WM'" ;;
  esac
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh installs it)"
  # An X server that has only just started may still refuse a client now and
  # then: openbox then ends at once and is started again.
  local tries
  for tries in 1 2 3 4 5; do
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    poll_until 8 wm_running && break
    kill -0 "$WM_PID" 2>/dev/null && break
    WM_PID=""
  done
  if [ -z "$WM_PID" ] || ! poll_until 20 wm_running; then
    cat "$WORK/wm.log" >&2 || true
    fail "openbox did not start"
  fi
  log "openbox (pid $WM_PID)"
}

# Where a window stands on the screen with its frame: FRAME_X, FRAME_Y,
# FRAME_W, FRAME_H (the window's own geometry widened by the frame that a
# window manager drew around it).
# (xwininfo's absolute corner: xdotool's position of a framed window is off
# by the frame.)
frame_geometry() {
  local X Y WIDTH HEIGHT left=0 right=0 top=0 bottom=0 extents info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [ -n "$extents" ]; then IFS=, read -r left right top bottom <<<"$extents"; fi
  FRAME_X=$((X - left))
  FRAME_Y=$((Y - top))
  FRAME_W=$((WIDTH + left + right))
  FRAME_H=$((HEIGHT + top + bottom))
}

# The program's windows from bottom to top as stacked on the screen, one id
# (decimal) a line: the window manager's list, or without one the X
# server's own order of the top-level windows.
stacking_order() {
  local ids
  ids=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr -d ' ' | tr ',' '\n')
  if [ -z "$ids" ]; then
    ids=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | tac)
  fi
  local id
  for id in $ids; do printf '%d\n' "$id"; done
}
# Window $1 stands above window $2.
stacked_above() {
  local order upper lower
  order=$(stacking_order)
  upper=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
  lower=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
  [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}
# Window $1 is centred over window $2 (frames, within a few pixels).
centred_over() {
  frame_geometry "$2"
  local cx=$((FRAME_X + FRAME_W / 2)) cy=$((FRAME_Y + FRAME_H / 2))
  frame_geometry "$1"
  local dx=$((FRAME_X + FRAME_W / 2 - cx)) dy=$((FRAME_Y + FRAME_H / 2 - cy))
  log "window $1 centre is ($dx, $dy) off the centre of $2"
  [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
}
# The frame of window $1 lies wholly on the 1280 x 1024 screen.
on_screen() {
  frame_geometry "$1"
  [ "$FRAME_X" -ge 0 ] && [ "$FRAME_Y" -ge 0 ] && [ $((FRAME_X + FRAME_W)) -le 1280 ] && [ $((FRAME_Y + FRAME_H)) -le 1024 ]
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Starts the program with the given arguments; its output goes to program.log.
start_program() {
  log "starting: quillplot $*"
  "$QP_BIN" "$@" >>"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PROGRAM_STATUS=""
}

program_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }

# Visible windows of the program, one id a line.
# (xdotool's search by pid also lists the root window: its pid is checked.)
program_windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" --name '' 2>/dev/null); do
    [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$PROGRAM_PID" ] && echo "$id"
  done
  return 0
}

# Finds the main window: the largest visible window of the program whose
# title begins with "Quillplot" (a message box may stand over it from the
# start), and gives it the keyboard focus.
find_main_window() {
  timeout 20 xdotool search --sync --onlyvisible --pid "$PROGRAM_PID" --name '^Quillplot' >/dev/null ||
    fail "the main window did not appear"
  local id best=0 WIDTH HEIGHT
  for id in $(program_windows); do
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=')"
    if [ $((WIDTH * HEIGHT)) -gt "$best" ]; then
      best=$((WIDTH * HEIGHT))
      MAIN_WINDOW=$id
    fi
  done
  log "main window $MAIN_WINDOW: '$(xdotool getwindowname "$MAIN_WINDOW")'"
  focus_window "$MAIN_WINDOW"
}

# (--sync waits for the focus to arrive; a window that never takes it must
# not hang the test.)
focus_window() { timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true; }

# Real key presses into the focused window (through XTEST).
press() {
  log "keys: $*"
  xdotool key --clearmodifiers --delay 40 "$@"
}

# Waits until the program shows a visible window that is not among the ids
# in $1 (newline-separated) and prints its id.
#   new_window "$KNOWN" TIMEOUT
new_window_id() {
  comm -13 <(printf '%s\n' "$1" | sort) <(program_windows | sort) | head -n 1
}
has_new_window() { [ -n "$(new_window_id "$1")" ]; }
wait_new_window() {
  local known=$1 timeout=$2
  wait_until "$timeout" "a new window" has_new_window "$known"
  new_window_id "$known"
}
window_gone() { ! program_windows | grep -qx "$1"; }

# Opens a menu by its access key and waits until its pop-up is visible, so
# the next key goes to the menu and not to the window.
#   open_menu alt+f
open_menu() {
  local known
  known=$(program_windows)
  press "$1"
  wait_new_window "$known" 5 >/dev/null
}

# Screenshot of a window into $OUT/NAME.png; the measures become shell
# variables SHOT_red, SHOT_green, SHOT_blue, SHOT_longest_dark_row, ...
shot() {
  local name=$1 window=$2
  local measures
  measures=$("$QP_SHOT" grab "$window" "$OUT/$name.png") || fail "screenshot $name"
  read_measures "$measures"
  log "shot $name: $(echo $measures)"
}

# Measures of an image file or of the clipboard's image, as shot does.
read_measures() {
  local key value
  while IFS='=' read -r key value; do
    printf -v "SHOT_$key" '%s' "$value"
  done <<<"$1"
}

# The last measures show the red, green and blue series, each with at least
# MIN_PIXELS pixels, and a dark row at least MIN_ROW pixels long.
#   measured_series MIN_PIXELS MIN_ROW
measured_series() {
  [ "$SHOT_red" -ge "$1" ] && [ "$SHOT_green" -ge "$1" ] && [ "$SHOT_blue" -ge "$1" ] &&
    [ "$SHOT_longest_dark_row" -ge "$2" ]
}

# A screenshot of the frame (MIN_LINE pixels each way) and the three series.
#   shows_three_series NAME WINDOW MIN_LINE
shows_three_series() {
  shot "$1" "$2"
  measured_series 40 "$3" && [ "$SHOT_longest_dark_column" -ge "$3" ]
}

differing_pixels() { "$QP_SHOT" differ "$1" "$2" | sed -n 's/^differing=//p'; }

# File > Save by its access keys over the figure's own file. The file still
# holds what the program read or saved, so nothing is asked: the caller waits
# for the file to be written, which a question would hold up.
save_by_menu() {
  focus_window "$MAIN_WINDOW"
  open_menu alt+f
  press s
}

# Closes the program by File > Exit, chosen by its access keys, and waits
# for it to end. Sets PROGRAM_STATUS.
exit_by_menu() {
  focus_window "$MAIN_WINDOW"
  open_menu alt+f
  local known
  known=$(program_windows)
  press x
  wait_for_end "$known"
}

# The same with the mouse: a click on "File" at the left end of the menu
# bar, then on the menu's last item, "Exit".
exit_by_mouse() {
  local known popup X Y WIDTH HEIGHT
  known=$(program_windows)
  log "click: File in the menu bar"
  xdotool mousemove --window "$MAIN_WINDOW" 20 10 click 1
  popup=$(wait_new_window "$known" 5)
  eval "$(xdotool getwindowgeometry --shell "$popup" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  known=$(program_windows)
  log "click: the last item of the File menu"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
  wait_for_end "$known"
}

# Waits for the program to end; a save question, should one come, is
# answered No. Sets PROGRAM_STATUS.
wait_for_end() {
  local known=$1
  local deadline=$((SECONDS + 20))
  while program_running; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end after File > Exit"
    local question
    question=$(new_window_id "$known")
    if [ -n "$question" ]; then
      log "a question at close ('$(xdotool getwindowname "$question")'): answering No"
      focus_window "$question"
      press alt+n
      known=$(program_windows)
    fi
    sleep 0.1
  done
  set +e
  wait "$PROGRAM_PID"
  PROGRAM_STATUS=$?
  set -e
  log "the program ended with status $PROGRAM_STATUS"
  PROGRAM_PID=""
}

# Waits for a file dialog (a new window titled TITLE), types a file name into
# its name field, confirms with Return and waits for the dialog to close.
#   answer_file_dialog "$KNOWN" "Save As" PATH
answer_file_dialog() {
  local dialog
  dialog=$(wait_new_window "$1" 5)
  [ "$(xdotool getwindowname "$dialog")" = "$2" ] || fail "'$(xdotool getwindowname "$dialog")' instead of the $2 dialog"
  focus_window "$dialog"
  press ctrl+a
  xdotool type --delay 20 "$3"
  shot "dialog-$2" "$dialog"
  press Return
  wait_until 5 "the $2 dialog to close" window_gone "$dialog"
}

# The data series dialog that a new series opens (its title begins
# "Properties of Data Series - "): waits for it, records it and confirms it
# with Return, then waits for it to close.
series_dialog_id() {
  local id
  for id in $(program_windows); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in
      "Properties of Data Series - "*) echo "$id"; return 0 ;;
    esac
  done
  return 1
}
has_series_dialog() { [ -n "$(series_dialog_id)" ]; }
confirm_series_dialog() {
  wait_until 10 "the data series dialog" has_series_dialog
  local dialog
  dialog=$(series_dialog_id)
  log "series dialog: '$(xdotool getwindowname "$dialog")'"
  focus_window "$dialog"
  shot series-dialog "$dialog"
  press Return
  wait_until 5 "the data series dialog to close" window_gone "$dialog"
}

# Closes the axis dialog captioned $1 ("Xb axis" ..) with Escape, once it is up.
axis_dialog_id() {
  local id
  for id in $(program_windows); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return 0; }
  done
  return 1
}
has_axis_dialog() { [ -n "$(axis_dialog_id "$1")" ]; }
close_axis_dialog() {
  wait_until 10 "the $1 dialog" has_axis_dialog "$1"
  local dialog
  dialog=$(axis_dialog_id "$1")
  focus_window "$dialog"
  shot "axis-dialog" "$dialog"
  press Escape
  wait_until 5 "the $1 dialog to close" window_gone "$dialog"
}

# A figure property file was written: it exists and has the header.
expect_figure_file() {
  [ -s "$1" ] || fail "no figure file '$1'"
  [ "$(head -n 1 "$1" | tr -d '\r')" = "Figure property file for Quillplot ver.2.90" ] ||
    fail "the figure file begins '$(head -n 1 "$1")'"
}

# The keys of section [Options] of an INI file, in file order.
ini_keys() { awk '/^\[/{s=tolower($0)} s=="[options]" && /=/{sub(/=.*/,""); print}' "$1"; }
# The value of one key of [Options].
ini_value() { awk -v k="$2" '/^\[/{s=tolower($0)} s=="[options]" && index($0, k"=")==1{print substr($0, length(k)+2); exit}' "$1"; }

# The settings keys in the order they are written at close.
expected_settings_keys() {
  printf '%s\n' Height Width BGcolor SymbolVShift SymbolWidthCorrector ScreenHeight Version Pheight Pwidth \
    WorkingFolder Path_of_RerizAru FontNameA FontNameG FontNameM FontNameR FontNameS FontNameV LastFile
  for k in $(seq 1 15); do echo "RecentFile$k"; done
  printf '%s\n' SlideShowChecked MagScreen SlideNumber FontSize EnhancedMetafile Jconvert Scatter Orientation \
    Main.Font.Name DateFormat
}

check_settings_order() {
  [ -f "$SETTINGS" ] || fail "no settings file $SETTINGS after close"
  cp "$SETTINGS" "$OUT/"
  if ! diff <(expected_settings_keys) <(ini_keys "$SETTINGS") >"$WORK/keys.diff"; then
    cat "$WORK/keys.diff"
    fail "the settings keys are not written in their order"
  fi
  log "settings written with all $(ini_keys "$SETTINGS" | wc -l) keys in order"
}

expect_value() {
  local actual
  actual=$(ini_value "$SETTINGS" "$1")
  [ "$actual" = "$2" ] || fail "settings: $1='$actual', expected '$2'"
}

# A copy of a sample figure with its data file in the test's own folder, so
# nothing the program writes reaches the sources.
copy_sample() {
  local name=$1 folder=$2 samples
  samples="$(dirname "$QP_BIN")/Samples"
  mkdir -p "$folder"
  cp "$samples/$name.qpf" "$samples/$name.txt" "$folder/"
}

start_xvfb
