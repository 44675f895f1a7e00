#!/usr/bin/env bash
# A figure of 20 titles and legends of about a megabyte of mark-up each, a mix
# of tags and plain words, written by the real program to PNG, SVG and PDF.
# Laying such text out once took tens of seconds a picture; ctest's timeout
# for this test is the bound (QP_BIN names the program).
set -euo pipefail
: "${QP_BIN:?QP_BIN names the program}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qp-markup.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8

text='[b]x[/b][^]2[-] plain words [i]y[/i][_]k[-] '
while [ ${#text} -lt 1000000 ]; do text+=$text; done
text=${text:0:1000000}
FIG=$WORK/markup.qpf
{
  printf 'Figure property file for Quillplot ver.2.90\n\n-1\n\n0\n\n[Frame]\n70 100 30 20 0.3 10 16777215 0 1\nArial\n\n'
  printf '[X-axis]\n10  0  5  2  0  0  0  0  0  0\n[U-axis]\n10  0  5  2  0  0  0  0  0  0\n'
  printf '[Y-axis]\n10  0  5  2  0  0  0  0  0\n[R-axis]\n10  0  5  2  0  0  0  0  0\n\n'
  printf '[Titles & legends]\n20\n\n'
  for _ in $(seq 20); do printf '%s\n5  0.0  0.0  0  2.0\n' "$text"; done
  printf '\n[Arrow]\n0\n\n[Definite Integral]\n0  -9999  -9999  -9999  -9999\n\n'
  printf '[Global Variables]\n          \n0  0  0  0  0  0\n\n[Background Image]\n\n0  0\n'
} >"$FIG"
echo "figure of $(wc -c <"$FIG") bytes"

for format in png svg pdf; do
  start=$SECONDS
  "$QP_BIN" --export "$WORK/out.$format" "$FIG"
  [ -s "$WORK/out.$format" ] || { echo "no $format written"; exit 1; }
  echo "$format: $((SECONDS - start)) s, $(wc -c <"$WORK/out.$format") bytes"
done
head -c 8 "$WORK/out.png" | grep -q PNG || { echo "the PNG file is no PNG"; exit 1; }
grep -q '<svg' "$WORK/out.svg" || { echo "the SVG file is no SVG"; exit 1; }
[ "$(head -c 5 "$WORK/out.pdf")" = "%PDF-" ] || { echo "the PDF file is no PDF"; exit 1; }
