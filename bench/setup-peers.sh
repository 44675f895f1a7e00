#!/usr/bin/env bash
# Installs the other plotting programs that the side-by-side benchmarks run
# as peers: gnuplot (with its X11 window), matplotlib (with the Tk window) and
# Veusz, all from Debian. Only the benchmarks use them; the program, its build
# and its tests never do. Only missing packages are installed.
set -euo pipefail
exec "$(dirname "$0")/../scripts/setup.sh" gnuplot-x11 python3-matplotlib python3-tk veusz
