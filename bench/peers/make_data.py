#!/usr/bin/python3
"""Writes every data file of bench/run into DIR, the same for every program,
from a fixed seed, with the Quillplot figures that draw them:

  xy/big/s0.txt .. s19.txt     20 series x 100000 points "x y"
  xy/small/s0.txt .. s2.txt    3 series x 1000 points
  xy/*/figure.qpf              each series with a solid line and a small circle
  contour/grid.txt             a 100 x 100 grid "x y z", row by row, the
                               rows parted by blank lines
  contour/scattered.txt        5000 scattered points "x y z"
  contour/*.qpf                shaded in ten levels from -2 to 2, contoured
  fit/exp100k.txt              100000 points of 2 exp(-0.5 x) + 0.3 with noise

  make_data.py DIR
"""
import os
import sys

import numpy as np

SEED = 20261213

# Line and mark colours of the series in turn, as the figure file keeps them
# (0x00BBGGRR): black, blue, orange, green, red.
COLOURS = [0x000000, 0xFF0000, 0x0080FF, 0x00FF00, 0x0000FF]


def frame(size, x_axis, y_axis):
    """The frame of SIZE ("height width" in mm) and its four axes: X and U
    over X_AXIS ("max  min"), Y and R over Y_AXIS."""
    return (f"\n[Frame]\n{size} 30 20 0.3 10 16777215 0 1\nArial\n\n"
            f"[X-axis]\n{x_axis}  5  2  0  0  0  0  0  0\n[U-axis]\n{x_axis}  5  2  0  0  0  0  0  0\n"
            f"[Y-axis]\n{y_axis}  5  2  0  0  0  0  0\n[R-axis]\n{y_axis}  5  2  0  0  0  0  0\n\n")


XY_FRAME = frame("70 100", "100  0", "50  -5") + """[Titles & legends]
6

[3]Damped oscillation\\n
5  0.0  0.0  0  2.0
[3]Time  [i]t[ ] / s\\n
5  0.0  0.0  0  0.0

5  0.0  0.0  0  0.0
[3]Signal  [i]V[ ] / mV\\n
5  0.0  0.0  0  0.0

5  0.0  0.0  0  0.0
%01 measured\\n
5  22.0  -25.0  1  2.0

"""

CONTOUR_FRAME = frame("90 90", "10  0", "10  0") + """[Titles & legends]
1

[3]Contour map\\n
5  0.0  0.0  0  2.0

"""

TAIL = """[Arrow]
0

[Definite Integral]
0  -9999  -9999  -9999  -9999

[Global Variables]
          
0  0  0  0  0  0

[Background Image]

0  0
"""

HEADER = "Figure property file for Quillplot ver.2.90\n\n"


def write_xy(folder, series, rows, rng):
    os.makedirs(folder, exist_ok=True)
    x = np.linspace(0.0, 100.0, rows)
    names = []
    for k in range(series):
        y = np.sin(x * (k + 1)) + 2.5 * k + 0.02 * rng.standard_normal(rows)
        names.append(f"s{k}.txt")
        np.savetxt(os.path.join(folder, names[-1]), np.column_stack([x, y]), fmt="%.6g")
    with open(os.path.join(folder, "figure.qpf"), "w") as out:
        out.write(HEADER + f"-1\n\n{series}\n")
        for k, name in enumerate(names):
            colour = COLOURS[k % len(COLOURS)]
            out.write(f"\n{name}\n1 0 2 0 1 0 0\n1  0.2  {colour} 1  1  {colour}\n"
                      "0   1*X+0    0   1*Y+0\n0  8  0  0  0  0\n")
        out.write(XY_FRAME + TAIL)


def peak_and_valley(x, y):
    """A peak and a valley over 0..10 x 0..10, between -1.5 and 2."""
    return (2 * np.exp(-((x - 3) ** 2 + (y - 6.5) ** 2) / 3)
            - 1.5 * np.exp(-((x - 7) ** 2 + (y - 3) ** 2) / 4))


def write_contour(folder, name, x, y, row_length=0):
    """Rows of a grid (row_length > 0) are parted by a blank line, so that
    gnuplot sees them as the scans of a surface."""
    os.makedirs(folder, exist_ok=True)
    lines = ["%.6g %.6g %.6g\n" % p for p in zip(x, y, peak_and_valley(x, y))]
    with open(os.path.join(folder, name + ".txt"), "w") as out:
        for k, line in enumerate(lines):
            if row_length and k and k % row_length == 0:
                out.write("\n")
            out.write(line)
    with open(os.path.join(folder, name + ".qpf"), "w") as out:
        # One XYZ series, shaded red in ten levels from 2 down to -2, black lines.
        out.write(HEADER + f"0\n\n1\n\n{name}.txt\n1 2 3 1 0\n1  0.2  0 255\n"
                  "0   1*X+0    0   1*Y+0    0   1*Z+0\n2  -2  10\n")
        out.write(CONTOUR_FRAME + TAIL)


def write_fit(folder, rng):
    os.makedirs(folder, exist_ok=True)
    x = np.linspace(0.0, 10.0, 100000)
    y = 2.0 * np.exp(-0.5 * x) + 0.3 + 0.01 * rng.standard_normal(x.size)
    np.savetxt(os.path.join(folder, "exp100k.txt"), np.column_stack([x, y]), fmt="%.17g")


def main(root):
    rng = np.random.default_rng(SEED)
    write_xy(os.path.join(root, "xy", "big"), 20, 100000, rng)
    write_xy(os.path.join(root, "xy", "small"), 3, 1000, rng)
    grid = np.linspace(0.0, 10.0, 100)
    gx, gy = np.meshgrid(grid, grid)  # row by row: x runs fastest
    write_contour(os.path.join(root, "contour"), "grid", gx.ravel(), gy.ravel(), row_length=100)
    write_contour(os.path.join(root, "contour"), "scattered", rng.uniform(0, 10, 5000), rng.uniform(0, 10, 5000))
    write_fit(os.path.join(root, "fit"), rng)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
