#!/usr/bin/env bash
# Boxes that open over other windows, driven by real keys: F1 on the figure
# opens the help reader centred over the main window; File > Open Slide
# Program asks its question centred over the main window; F1 in that
# question (the reader) and its Help button (a message) each open a window
# that is centred over the question, stands above it and has the keys; and
# once that window is closed the question has them again. Run with and
# without a window manager (QP_E2E_WM), whose placing and focus differ.
source "$(dirname "$0")/harness.sh"

copy_sample Legend "$WORK/figures"
settings_without_keys

# Waits for the next new window, checks that it is centred over $2, above
# it and focused, and prints its id.
expect_notice_over() {
  local notice
  notice=$(wait_new_window "$1" 5)
  log "notice $notice: '$(xdotool getwindowname "$notice")'"
  wait_until 5 "the notice to have the keys" has_focus "$notice"
  centred_over "$notice" "$2" || fail "the notice is not centred over window $2"
  stacked_above "$notice" "$2" || fail "the notice stands below window $2 ($(stacking_order | tr '\n' ' '))"
  on_screen "$notice" || fail "the notice is not whole on the screen"
  echo "$notice"
}

# The help reader closes by its Close button, a message box by Return.
close_notice() {
  shot "$2" "$1"
  case "$(xdotool getwindowname "$1")" in
    "Help - "*) press alt+c ;;
    *) press Return ;;
  esac
  wait_until 5 "the notice to close" window_gone "$1"
}

start_program "$WORK/figures/Legend.qpf"
find_main_window
wait_until 20 "the figure" shows_three_series figure "$MAIN_WINDOW" 100

# F1 on the figure.
KNOWN=$(program_windows)
press F1
NOTICE=$(expect_notice_over "$KNOWN" "$MAIN_WINDOW")
close_notice "$NOTICE" f1-on-figure

# The question of File > Open Slide Program, over the main window.
focus_window "$MAIN_WINDOW"
open_menu alt+f
KNOWN=$(program_windows)
press l
QUESTION=$(wait_new_window "$KNOWN" 5)
log "question $QUESTION: '$(xdotool getwindowname "$QUESTION")'"
wait_until 5 "the question to have the keys" has_focus "$QUESTION"
centred_over "$QUESTION" "$MAIN_WINDOW" || fail "the question is not centred over the main window"
stacked_above "$QUESTION" "$MAIN_WINDOW" || fail "the question stands below the main window"

# F1 in the question, then its Help button: each notice over the question.
for key in F1 alt+h; do
  KNOWN=$(program_windows)
  press "$key"
  NOTICE=$(expect_notice_over "$KNOWN" "$QUESTION")
  "$QP_SHOT" grab 0 "$OUT/screen-$key.png" >/dev/null
  close_notice "$NOTICE" "notice-$key"
  wait_until 5 "the question to have the keys again" has_focus "$QUESTION"
done

# Escape is the question's Cancel; the program goes on.
press Escape
wait_until 5 "the question to close" window_gone "$QUESTION"
exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
