#!/usr/bin/env bash
# A slide show named on the command line fills the screen from the start;
# Escape (a real key press) leaves it, and the window is then a window of
# its stored size (700 x 500 by default) in the middle of the screen, whole
# on it with its title bar. Run with and without a window manager
# (QP_E2E_WM): with one, a window placed by its inside would have its title
# bar above the screen's edge.
source "$(dirname "$0")/harness.sh"

TALK="$WORK/talk"
copy_sample Spline "$TALK/figs"
printf 'Slide-show file for Quillplot ver.1.1\n\nfigs/Spline.qpf\n' >"$TALK/talk.fgs"
settings_without_keys

window_size() { eval "$(xdotool getwindowgeometry --shell "$MAIN_WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"; }
full_screen() { window_size && [ "$WIDTH" -ge 1270 ] && [ "$HEIGHT" -ge 1014 ]; }
# The stored size, the frame on the screen and its centre near the screen's.
normal_window() {
  window_size && [ "$WIDTH" -eq 700 ] && [ "$HEIGHT" -eq 500 ] && on_screen "$MAIN_WINDOW" &&
    [ $((FRAME_X + FRAME_W / 2 - 640)) -le 30 ] && [ $((640 - FRAME_X - FRAME_W / 2)) -le 30 ] &&
    [ $((FRAME_Y + FRAME_H / 2 - 512)) -le 30 ] && [ $((512 - FRAME_Y - FRAME_H / 2)) -le 30 ]
}

start_program "$TALK/talk.fgs"
find_main_window
wait_until 20 "the show to fill the screen" full_screen

focus_window "$MAIN_WINDOW"
press Escape
if ! poll_until 10 normal_window; then
  window_size
  frame_geometry "$MAIN_WINDOW"
  fail "after the show the window is ${WIDTH}x$HEIGHT, its frame ${FRAME_W}x$FRAME_H at ($FRAME_X, $FRAME_Y)"
fi
frame_geometry "$MAIN_WINDOW"
log "window frame ${FRAME_W}x$FRAME_H at ($FRAME_X, $FRAME_Y)"
"$QP_SHOT" grab 0 "$OUT/screen-after-show.png" >/dev/null
# The menu is back and works.
exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
expect_value SlideShowChecked 0
