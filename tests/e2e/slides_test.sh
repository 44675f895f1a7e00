#!/usr/bin/env bash
# A slide show from the command line: the program starts full screen on the
# first slide of a three-slide program; real Down and Up key presses step
# through the slides, each screenshot showing its own figure (only blue
# marks, then red, green and blue, then only red); Down after the last slide
# ends the show and brings the menu back; File > Exit then stores that no
# show is running.
source "$(dirname "$0")/harness.sh"

TALK="$WORK/talk"
copy_sample Spline "$TALK/figs"
copy_sample Legend "$TALK/figs"
copy_sample "Error Bar" "$TALK/figs"
printf 'Slide-show file for Quillplot ver.1.1\n\nfigs/Spline.qpf\nfigs/Legend.qpf\nfigs/Error Bar.qpf\n' >"$TALK/talk.fgs"
settings_without_keys

# Each slide by its colours: at least 40 pixels of a colour it has, fewer
# than 10 of one it has not.
has() { [ "$1" -ge 40 ]; }
lacks() { [ "$1" -lt 10 ]; }
shows_spline() { shot "$1" "$MAIN_WINDOW" && has "$SHOT_blue" && lacks "$SHOT_red" && lacks "$SHOT_green"; }
shows_legend() { shot "$1" "$MAIN_WINDOW" && has "$SHOT_red" && has "$SHOT_green" && has "$SHOT_blue"; }
shows_error_bar() { shot "$1" "$MAIN_WINDOW" && has "$SHOT_red" && lacks "$SHOT_blue" && lacks "$SHOT_green"; }

window_size() { eval "$(xdotool getwindowgeometry --shell "$MAIN_WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"; }
full_screen() { window_size && [ "$WIDTH" -ge 1270 ] && [ "$HEIGHT" -ge 1014 ]; }
windowed() { window_size && { [ "$WIDTH" -lt 1270 ] || [ "$HEIGHT" -lt 1014 ]; }; }

start_program "$TALK/talk.fgs"
find_main_window
case "$(xdotool getwindowname "$MAIN_WINDOW")" in
  "Quillplot [Slide-Show Mode] - talk") ;;
  *) fail "caption '$(xdotool getwindowname "$MAIN_WINDOW")'" ;;
esac
wait_until 20 "slide 1 (Spline) on the whole screen" shows_spline slide1
wait_until 5 "the window to fill the screen" full_screen

focus_window "$MAIN_WINDOW"
press Down
wait_until 5 "slide 2 (Legend)" shows_legend slide2
press Down
wait_until 5 "slide 3 (Error Bar)" shows_error_bar slide3
press Up
wait_until 5 "slide 2 again after Up" shows_legend slide2-again
press Down
wait_until 5 "slide 3 again" shows_error_bar slide3-again

# Past the last slide the show ends: the window is a window again, with its
# menu, and File > Exit works by its access keys.
press Down
wait_until 5 "the show to end" windowed
shot after-show "$MAIN_WINDOW"
exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
expect_value SlideShowChecked 0
