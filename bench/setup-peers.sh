#!/usr/bin/env bash
# Installs the peer programs that the side-by-side benchmarks run, all from
# Debian: scipy and numpy for the fit, gnuplot (with its X11 window),
# matplotlib (with the Tk window) and Veusz for drawing. Only the benchmarks use
# them; the program, its build and its tests never do. Only missing packages
# are installed.
set -euo pipefail
exec "$(dirname "$0")/../scripts/setup.sh" python3-numpy python3-scipy gnuplot-x11 python3-matplotlib python3-tk veusz
