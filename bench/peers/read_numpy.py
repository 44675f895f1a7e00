#!/usr/bin/python3
"""numpy's side of the reading workload of bench/run: numpy.loadtxt of each
"x y" file given; prints the number of rows read and the sum of the last row
of each.

  read_numpy.py FILE...
"""
import sys

import numpy as np

rows, total = 0, 0.0
for path in sys.argv[1:]:
    d = np.loadtxt(path)
    rows += len(d)
    total += d[-1, 0] + d[-1, 1]
print(f"{rows} rows, last rows add up to {total:.9g}")
