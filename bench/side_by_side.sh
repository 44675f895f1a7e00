#!/bin/sh
# Builds the program and its export benchmarks (Release) and sets their
# results beside the figures of the other plotting programs we were given;
# then times the nonlinear fit against scipy's curve_fit, run here.
#
# Exports: the other programs' figures below are fixed reference values,
# measured elsewhere and handed to us; this script does not install or run
# gnuplot, matplotlib or Veusz.
#
# Fit: scripts/setup.sh installs Debian's python3-scipy and python3-numpy
# (the fit's share of bench/setup-peers.sh), bench/fit_peer.py writes 100000 points of
# y = 2 exp(-0.5 x) + 0.3 with noise, and the script times, as whole
# processes taken in turn, `quillplot --fit 'a*exp(-b*x)+c' FILE --start
# a=1,b=1,c=0` and `fit_peer.py FILE` (curve_fit from the same start),
# printing the median wall time of each, their ratio and both answers.
#
# Every export benchmark of bench/ is run (bench_export, and
# bench_contour_export when it exists), each as `bench PROGRAM RUNS`.
# bench_export prints one line per case for this script,
#   SUMMARY <case> <format> <best s> <median s> <peak MB> <file KB>,
# and bench_contour_export lines "<title> best <s> s  median <s> s ...".
# Cases compared with the peers: big, small, the 100 x 100 grid and the
# 5000 scattered points, each as PNG.
#
#   bench/side_by_side.sh [RUNS] [all|export|fit]
#                                (build folder: $BUILD_DIR, default build/release;
#                                 $QUILLPLOT: a program to time in the fit instead)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build/release}
RUNS=${1:-5}
WHAT=${2:-all}

# The median of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Wall seconds of one run of the command given, its output thrown away.
seconds() {
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

fit_side_by_side() {
  # Only the fit's peers: bench/setup-peers.sh would add the drawing programs.
  "$ROOT/scripts/setup.sh" python3-numpy python3-scipy
  program=${QUILLPLOT:-}
  if [ -z "$program" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" --target quillplot -j2 >/dev/null
    program=$BUILD_DIR/app/quillplot
  fi
  dir=$(mktemp -d)
  data="$dir/exp100k.txt"
  /usr/bin/python3 "$ROOT/bench/fit_peer.py" --write "$data"
  ours() { "$program" --fit 'a*exp(-b*x)+c' "$data" --start a=1,b=1,c=0; }
  peer() { /usr/bin/python3 "$ROOT/bench/fit_peer.py" "$data"; }
  echo "== nonlinear fit, 100000 points, y = a exp(-b x) + c from a = 1, b = 1, c = 0"
  ours | grep -E '"(parameters|errors|converged|passes)"'
  echo "scipy: $(peer)"
  : >"$dir/ours"
  : >"$dir/peer"
  for _ in $(seq "$RUNS"); do
    seconds ours >>"$dir/ours"
    seconds peer >>"$dir/peer"
  done
  o=$(median <"$dir/ours")
  p=$(median <"$dir/peer")
  awk -v n="$RUNS" -v o="$o" -v p="$p" \
    'BEGIN { printf "median wall s of %s runs: quillplot %.3f  scipy curve_fit %.3f  ratio %.2f\n", n, o, p, o / p }'
  rm -rf "$dir"
}

if [ "$WHAT" = fit ]; then
  fit_side_by_side
  exit 0
fi

cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
BENCHES="bench_export"
if cmake --build "$BUILD_DIR" --target help | grep 'bench_contour_export' >/dev/null; then
  BENCHES="$BENCHES bench_contour_export"
fi
for b in $BENCHES; do
  cmake --build "$BUILD_DIR" --target "$b" -j2 >/dev/null
done

RESULTS=$(mktemp)
trap 'rm -f "$RESULTS"' EXIT
for b in $BENCHES; do
  echo "== $b"
  # A benchmark over its target still has results to show.
  "$BUILD_DIR/bench/$b" "$BUILD_DIR/app/quillplot" "$RUNS" | tee -a "$RESULTS" | grep -v '^SUMMARY' || true
  echo
done

# Reference figures (seconds, MB); "-" where none was given.
#   case               gnuplot  matplotlib  Veusz  matplotlib-MB  target
awk '
BEGIN {
  peer["big"]               = "17 1.9 15 220";
  peer["small"]             = "0.07 0.46 - -";
  peer["contour-grid"]      = "0.32 0.47 - -";
  peer["contour-scattered"] = "0.58 0.65 - -";
  # The targets: big PNG at most 0.35 x matplotlib, small at most
  # 1.5 x gnuplot, contour maps at most 0.5 x the fastest peer.
  target["big"]               = 0.35 * 1.9;
  target["small"]             = 1.5 * 0.07;
  target["contour-grid"]      = 0.5 * 0.32;
  target["contour-scattered"] = 0.5 * 0.58;
  printf "%-18s %9s %9s %8s | %8s %11s %7s | %9s %9s %9s %s\n", "case (PNG)", "ours s", "ours MB", "file KB",
         "gnuplot", "matplotlib", "Veusz", "vs gnupl", "vs mpl", "target s", "";
}
# The contour benchmark'"'"'s lines become summaries of their own.
/^100 x 100 grid .*median/ || /^5000 scattered points .*median/ {
  name = /^100/ ? "contour-grid" : "contour-scattered";
  for (k = 1; k < NF; ++k) if ($k == "median") median = $(k + 1);
  $0 = "SUMMARY " name " png - " median " - -";
}
$1 == "SUMMARY" && $3 == "png" && ($2 in peer) {
  split(peer[$2], p, " ");
  median = $5;
  ratioG = p[1] != "-" ? sprintf("%.2fx", median / p[1]) : "-";
  ratioM = p[2] != "-" ? sprintf("%.2fx", median / p[2]) : "-";
  mpl = p[2] != "-" ? p[2] (p[4] != "-" ? "/" p[4] "MB" : "") : "-";
  printf "%-18s %9.3f %9s %8s | %8s %11s %7s | %9s %9s %9.3f %s\n", $2, median, $6, $7, p[1], mpl, p[3],
         ratioG, ratioM, target[$2], median <= target[$2] ? "ok" : "OVER";
}
$1 == "SUMMARY" && $3 != "png" && ($2 in peer) {
  printf "%-18s %9.3f %9s %8s   (%s)\n", $2 " " $3, $5, $6, $7, "no peer figure";
}
' "$RESULTS"

if [ "$WHAT" = all ]; then
  echo
  fit_side_by_side
fi
