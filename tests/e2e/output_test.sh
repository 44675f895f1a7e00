#!/usr/bin/env bash
# Image output end to end: Options > Type of Output > Portable Network
# Graphics by access keys, then "Output as an Image" (Ctrl+C) answered "No"
# writes the figure as a PNG file beside the figure file, and answered "Yes"
# puts the figure on the clipboard, where another program finds the image;
# File > Print to the print dialog's PDF file gives a page with the figure.
# The output type is kept in the settings.
source "$(dirname "$0")/harness.sh"

FIGS="$WORK/figures"
copy_sample Legend "$FIGS"
PNG="$FIGS/Legend.png"
settings_without_keys

start_program "$FIGS/Legend.qpf"
find_main_window
wait_until 20 "the figure with its three series" shows_three_series figure "$MAIN_WINDOW" 200

# Options > Type of Output > Portable Network Graphics.
open_menu alt+o
KNOWN=$(program_windows)
press t
wait_new_window "$KNOWN" 5 >/dev/null
press p

# Output as an Image: the question, then the report; both are closed.
output_as_image() {
  local answer=$1 known question report
  focus_window "$MAIN_WINDOW"
  known=$(program_windows)
  press ctrl+c
  question=$(wait_new_window "$known" 5)
  log "question: '$(xdotool getwindowname "$question")'"
  shot "question-$answer" "$question"
  focus_window "$question"
  press "$answer"
  known+=$'\n'"$question"
  report=$(wait_new_window "$known" 10)
  shot "report-$answer" "$report"
  focus_window "$report"
  press Return
  wait_until 5 "the report to close" window_gone "$report"
}

output_as_image alt+n
[ -f "$PNG" ] || fail "no PNG image beside the figure"
read_measures "$("$QP_SHOT" measure "$PNG")"
log "PNG beside the figure: $SHOT_width x $SHOT_height, red $SHOT_red, green $SHOT_green, blue $SHOT_blue"
measured_series 40 200 || fail "the PNG image does not show the figure"
cp "$PNG" "$OUT/written.png"

output_as_image alt+y
CLIP=$("$QP_SHOT" clipboard "$OUT/clipboard.png") || fail "no image on the clipboard"
read_measures "$CLIP"
log "clipboard: $SHOT_width x $SHOT_height, red $SHOT_red, green $SHOT_green, blue $SHOT_blue"
measured_series 40 200 || fail "the clipboard image does not show the figure"

# File > Print (Ctrl+P): the print dialog's printer here is "Print to File
# (PDF)", writing $HOME/Quillplot.pdf; its page, drawn as a reader would,
# shows the figure.
focus_window "$MAIN_WINDOW"
KNOWN=$(program_windows)
press ctrl+p
PRINT=$(wait_new_window "$KNOWN" 10)
log "print dialog: '$(xdotool getwindowname "$PRINT")'"
shot print-dialog "$PRINT"
focus_window "$PRINT"
press Return
PDF="$HOME/Quillplot.pdf"
pdf_readable() { [ -s "$PDF" ] && pdftoppm -r 40 -png -singlefile "$PDF" "$OUT/printed" 2>/dev/null; }
wait_until 10 "a readable PDF from the print dialog" pdf_readable
read_measures "$("$QP_SHOT" measure "$OUT/printed.png")"
log "printed page at 40 dpi: $SHOT_width x $SHOT_height, red $SHOT_red, green $SHOT_green, blue $SHOT_blue"
measured_series 10 100 || fail "the printed page does not show the figure"

exit_by_menu
[ "$PROGRAM_STATUS" -eq 0 ] || fail "File > Exit ended with status $PROGRAM_STATUS"
check_settings_order
expect_value EnhancedMetafile 0
