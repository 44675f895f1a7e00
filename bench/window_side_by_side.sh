#!/usr/bin/env bash
# Start-up and idle memory of the window, beside the other plotting programs
# drawing the same data to a window, in one run on one X server:
#
#   - Quillplot on the three-series sample (Samples/Legend.qpf): from the
#     start to the first drawn figure (target under 0.5 s);
#   - Quillplot with the default figure: idle resident memory (target under
#     80 MB);
#   - gnuplot (X11 window), matplotlib (Tk window) and Veusz (its main window)
#     drawing the same three series from the same data file in the same
#     colours, timed and weighed the same way.
#
# bench_first_figure starts each program in an Xvfb with a white root window,
# grabs the screen every few milliseconds until the figure shows (its frame
# and the red, green and blue series; Veusz: the series, as it draws its
# selected axes in a highlight colour), waits IDLE seconds and adds up the
# resident sizes and the CPU time of the program's process group over those
# seconds (gnuplot draws in a second process). The first of RUNS + 1 runs
# warms the caches and is not counted.
# The peers come from Debian (bench/setup-peers.sh); a peer that is missing
# is left out of the table.
#
#   bench/window_side_by_side.sh [RUNS] [IDLE]   (build folder: $BUILD_DIR, default build/e2e)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build/e2e}
RUNS=${1:-5}
IDLE=${2:-3}

"$ROOT/bench/setup-peers.sh"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j2 --target quillplot bench_first_figure >/dev/null
PROGRAM="$BUILD_DIR/app/quillplot"
BENCH="$BUILD_DIR/bench/bench_first_figure"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/qp-window-bench.XXXXXX")
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# One user for every program, so that caches warmed by the first run count
# for all; Quillplot's settings exist (no first-run welcome) with its defaults.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/runtime" XAUTHORITY="$WORK/Xauthority"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER 2>/dev/null || true
mkdir -p "$XDG_CONFIG_HOME/Quillplot" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Options]\n' >"$XDG_CONFIG_HOME/Quillplot/Quillplot.ini"

# Xvfb on a free display, white root window.
n=$((400 + $$ % 200))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
touch "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add ":$n" . "$(mcookie)"
Xvfb ":$n" -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x1024x24 -dpi 96 -wr >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }

# The same data for everyone: the three-series sample and its data file.
FIG="$WORK/figure"
mkdir -p "$FIG"
cp "$ROOT/Samples/Legend.qpf" "$ROOT/Samples/Legend.txt" "$FIG/"

cat >"$FIG/legend.gp" <<GP
set term x11 size 800,600
set title "Monthly mean air temperature at three sites"
set xlabel "Month"
set ylabel "Temperature T / °C"
set xrange [0:12]
set yrange [-10:30]
set key top right box
plot "$FIG/Legend.txt" using 1:2 with linespoints lw 2 pt 7 lc rgb "#0000ff" title "continental", \
     "" using 1:3 with linespoints lw 2 dt 2 pt 9 lc rgb "#008000" title "temperate", \
     "" using 1:4 with linespoints lw 2 dt 4 pt 5 lc rgb "#ff0000" title "maritime"
pause 1000
GP

cat >"$FIG/legend.py" <<PY
import matplotlib
matplotlib.use("TkAgg")
import matplotlib.pyplot as plt
import numpy as np
d = np.loadtxt("$FIG/Legend.txt")
fig, ax = plt.subplots(figsize=(8, 6))
ax.plot(d[:, 0], d[:, 1], "o-", color="#0000ff", lw=2, label="continental")
ax.plot(d[:, 0], d[:, 2], "^--", color="#008000", lw=2, label="temperate")
ax.plot(d[:, 0], d[:, 3], "s-.", color="#ff0000", lw=2, label="maritime")
ax.set_xlim(0, 12)
ax.set_ylim(-10, 30)
ax.set_xlabel("Month")
ax.set_ylabel("Temperature T / °C")
ax.set_title("Monthly mean air temperature at three sites")
ax.legend()
plt.show()
PY

cat >"$FIG/legend.vsz" <<VSZ
ImportFile('$FIG/Legend.txt', 'month continental temperate maritime', linked=True)
Add('page', name='page1', autoadd=False)
To('page1')
Add('graph', name='graph1', autoadd=False)
To('graph1')
Set('Border/width', '1pt')
Add('axis', name='x', autoadd=False)
To('x')
Set('label', 'Month')
Set('min', 0.0)
Set('max', 12.0)
Set('Line/width', '1.5pt')
To('..')
Add('axis', name='y', autoadd=False)
To('y')
Set('label', 'Temperature T / °C')
Set('direction', 'vertical')
Set('min', -10.0)
Set('max', 30.0)
Set('Line/width', '1.5pt')
To('..')
Add('xy', name='continental', autoadd=False)
To('continental')
Set('xData', 'month')
Set('yData', 'continental')
Set('PlotLine/color', '#0000ff')
Set('PlotLine/width', '2pt')
Set('MarkerFill/color', '#0000ff')
To('..')
Add('xy', name='temperate', autoadd=False)
To('temperate')
Set('xData', 'month')
Set('yData', 'temperate')
Set('marker', 'triangle')
Set('PlotLine/color', '#008000')
Set('PlotLine/width', '2pt')
Set('MarkerFill/color', '#008000')
To('..')
Add('xy', name='maritime', autoadd=False)
To('maritime')
Set('xData', 'month')
Set('yData', 'maritime')
Set('marker', 'square')
Set('PlotLine/color', '#ff0000')
Set('PlotLine/width', '2pt')
Set('MarkerFill/color', '#ff0000')
To('..')
Add('key', name='key1', autoadd=False)
To('..')
To('..')
VSZ

RESULTS="$WORK/results"
: >"$RESULTS"
measure() {  # label wait command...
  local label=$1 wait=$2
  shift 2
  echo "== $label: $*"
  if "$BENCH" --runs "$RUNS" --idle "$IDLE" --wait "$wait" --label "$label" -- "$@" | tee -a "$RESULTS"; then :; else
    echo "   ($label left out: it showed no figure)"
  fi
}

measure quillplot-3series three "$PROGRAM" "$FIG/Legend.qpf"
measure quillplot-default frame "$PROGRAM"
if command -v gnuplot >/dev/null; then measure gnuplot-x11 three gnuplot "$FIG/legend.gp"; fi
if /usr/bin/python3 -c 'import matplotlib, tkinter' 2>/dev/null; then
  measure matplotlib-tk three /usr/bin/python3 "$FIG/legend.py"
fi
if command -v veusz >/dev/null; then measure veusz series veusz "$FIG/legend.vsz"; fi

echo
awk '
BEGIN { printf "%-20s %14s %10s %12s %13s   %s\n", "program", "first figure s", "best s", "idle RSS MB", "idle CPU %", "target" }
$1 == "RESULT" {
  target = "";
  if ($2 == "quillplot-3series") target = ($3 < 0.5 ? "ok" : "OVER") " (first figure under 0.5 s)";
  if ($2 == "quillplot-default") target = ($5 < 80 ? "ok" : "OVER") " (idle RSS under 80 MB)";
  printf "%-20s %14.3f %10.3f %12.1f %13.1f   %s\n", $2, $3, $4, $5, $7, target;
}' "$RESULTS"
echo "(median of $RUNS runs after a warm-up run; idle RSS after $IDLE s and idle CPU over them, summed over the process group)"
