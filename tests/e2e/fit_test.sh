#!/usr/bin/env bash
# A nonlinear fit through the Insert menu: a figure with one data series (the
# decay sample), Insert > Curve > Nonlinear Fitting takes that series as the
# object at once and opens the curve dialog. The formula and the initial
# values are typed, "Execute" fits, the fitted values replace the initial
# ones, the dialog closes and File > Save writes the figure, whose new curve
# must hold the formula, the fit's mode and object, and the fitted values.
source "$(dirname "$0")/harness.sh"

FOLDER="$WORK/figures"
FIG="$FOLDER/Decay.qpf"
copy_sample Fitting "$FOLDER"
# The sample without its fitted curve: one data series.
awk 'NR == 5 { print "1"; next } NR >= 13 && NR <= 21 { next } { print }' "$FOLDER/Fitting.qpf" >"$FIG"
settings_without_keys

start_program "$FIG"
find_main_window
frame_shown() { shot figure "$MAIN_WINDOW" && [ "$SHOT_longest_dark_row" -ge 200 ]; }
wait_until 20 "the figure" frame_shown

# Insert > Curve > Nonlinear Fitting.
open_menu alt+i
open_menu c
press n

curve_dialog_id() {
  local id
  for id in $(program_windows); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in
      "Target data series is 1 - [Fitting.txt].") echo "$id"; return 0 ;;
    esac
  done
  return 1
}
has_curve_dialog() { [ -n "$(curve_dialog_id)" ]; }
wait_until 10 "the curve dialog" has_curve_dialog
DIALOG=$(curve_dialog_id)
focus_window "$DIALOG"
# The formula, then the initial values a = 8, b = 0.5, c = 1 in the grid.
press ctrl+a
xdotool type --delay 30 'a*exp(-b*x)+c'
press Tab Tab Tab
xdotool type --delay 30 '8'
press Return Down
xdotool type --delay 30 '0.5'
press Return Down
xdotool type --delay 30 '1'
press Return
shot curve-dialog "$DIALOG"

# Execute: the report (not copied), then the fitted values replace the
# initial ones.
answer_question() {
  local question
  question=$(wait_new_window "$1" 30)
  log "question: '$(xdotool getwindowname "$question")'"
  shot "question-$3" "$question"
  focus_window "$question"
  press "$2"
  wait_until 5 "the question to close" window_gone "$question"
}
KNOWN=$(program_windows)
press alt+e
answer_question "$KNOWN" alt+n report
# The second question may be up before the first is seen to close: both are
# new against the windows before Execute.
answer_question "$KNOWN" alt+y replace
focus_window "$DIALOG"
shot fitted "$DIALOG"
# The cancel button now reads "&O K" and closes the dialog with OK.
press alt+o
wait_until 5 "the curve dialog to close" window_gone "$DIALOG"

# File > Save: the figure's file holds what was read, so it is written
# without a question.
focus_window "$MAIN_WINDOW"
open_menu alt+f
press s
saved() { grep -q 'a\*exp(-b\*x)+c' "$FIG"; }
wait_until 10 "the figure to be saved" saved
cp "$FIG" "$OUT/"

# The curve's block: definition, then six lines on, the parameters.
DEF=$(grep -n '^ y = a\*exp(-b\*x)+c  <>  ?$' "$FIG" | cut -d: -f1)
[ -n "$DEF" ] || fail "the saved figure has no curve ' y = a*exp(-b*x)+c  <>  ?'"
MODE_LINE=$(sed -n "$((DEF + 4))p" "$FIG")
PARAMS=$(sed -n "$((DEF + 6))p" "$FIG")
log "mode line '$MODE_LINE', parameters '$PARAMS'"
read -r MODE OBJECT _ <<<"$MODE_LINE"
[ "$MODE" = 2 ] && [ "$OBJECT" = 1 ] || fail "the curve is not a nonlinear fit to series 1: '$MODE_LINE'"
# The least-squares values for the sample: a = 8.0347, b = 0.46225, c = 1.2188.
read -r A B C _ <<<"$PARAMS"
awk -v a="$A" -v b="$B" -v c="$C" 'BEGIN {
  ok = (a - 8.0347)^2 < 1e-4 && (b - 0.46225)^2 < 1e-6 && (c - 1.2188)^2 < 1e-4
  exit ok ? 0 : 1 }' || fail "fitted parameters $A $B $C are not the least-squares values"
log "fitted a = $A, b = $B, c = $C"

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "the program ended with status $PROGRAM_STATUS"
