#!/usr/bin/env bash
# The frame dragged with the real mouse, end to end in a real X server: the
# bottom edge of the three-series sample is pressed, moved by xdotool and
# released; File > Save, chosen by its access keys, writes the figure; its
# left and top margins have moved by the distance dragged, in millimetres.
source "$(dirname "$0")/harness.sh"

FIGS="$WORK/figures"
copy_sample Legend "$FIGS"
FIGURE="$FIGS/Legend.qpf"
settings_without_keys

# The frame line of the figure file: height, width, left and top margin (mm).
frame_field() { awk -v n="$1" 'f{print $n; exit} /^\[Frame\]/{f=1}' "$FIGURE"; }
[ "$(frame_field 3) $(frame_field 4)" = "30 20" ] || fail "the sample's margins are not 30 and 20 mm"

start_program "$FIGURE"
find_main_window
wait_until 20 "the figure with its three series" shows_three_series figure "$MAIN_WINDOW" 200

# The frame's bottom edge is the lowest of the longest dark rows; it is
# pressed well right of the middle, clear of the legends inside the frame.
EDGE_Y=$SHOT_longest_dark_row_y
EDGE_END=$SHOT_longest_dark_row_end
LENGTH=$SHOT_longest_dark_row
X=$((EDGE_END - LENGTH / 7))
log "frame bottom edge: row $EDGE_Y, $LENGTH pixels ending at $EDGE_END; pressing at $X"
DX=48
DY=29
xdotool mousemove --window "$MAIN_WINDOW" "$X" $((EDGE_Y - 30))
sleep 0.2
xdotool mousemove --window "$MAIN_WINDOW" "$X" "$EDGE_Y"
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove --window "$MAIN_WINDOW" $((X + DX * step / 4)) $((EDGE_Y + DY * step / 4))
  sleep 0.1
done
xdotool mouseup 1
log "dragged by $DX, $DY pixels"
moved() { shot moved "$MAIN_WINDOW" && [ "$SHOT_longest_dark_row_y" -ge $((EDGE_Y + DY - 6)) ]; }
wait_until 5 "the frame drawn at its new place" moved

# File > Save over the file the figure was read from: no question.
BEFORE=$(stat -c %Y.%s "$FIGURE")
save_by_menu
saved() { [ "$(stat -c %Y.%s "$FIGURE")" != "$BEFORE" ] || [ "$(frame_field 3)" != 30 ]; }
wait_until 5 "the figure file to be written" saved
expect_figure_file "$FIGURE"
cp "$FIGURE" "$OUT/"

# The frame is 100 mm wide: the edge length gives the pixels per mm. The
# margins are kept in whole millimetres of whole pixels, cut toward zero.
LEFT=$(frame_field 3)
TOP=$(frame_field 4)
want_margin() { awk -v mm="$1" -v d="$2" -v l="$LENGTH" 'BEGIN{a = l / 100; printf "%d", int(int(mm * a) + d) / a}'; }
WANT_LEFT=$(want_margin 30 $DX)
WANT_TOP=$(want_margin 20 $DY)
log "saved margins $LEFT, $TOP mm; expected about $WANT_LEFT, $WANT_TOP mm"
[ $((LEFT - WANT_LEFT)) -ge -1 ] && [ $((LEFT - WANT_LEFT)) -le 1 ] || fail "left margin $LEFT mm, expected $WANT_LEFT"
[ $((TOP - WANT_TOP)) -ge -1 ] && [ $((TOP - WANT_TOP)) -le 1 ] || fail "top margin $TOP mm, expected $WANT_TOP"
[ "$(frame_field 1) $(frame_field 2)" = "70 100" ] || fail "the frame size changed: $(frame_field 1) x $(frame_field 2)"

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
