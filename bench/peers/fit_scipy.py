#!/usr/bin/python3
"""scipy's side of the fit workload of bench/run: reads the "x y" points of
FILE and fits y = a exp(-b x) + c from a = 1, b = 1, c = 0.1 with
curve_fit; prints the parameters and their standard errors.

  fit_scipy.py FILE
"""
import sys

import numpy as np
from scipy.optimize import curve_fit

if len(sys.argv) != 2:
    sys.exit(__doc__)
data = np.loadtxt(sys.argv[1])
x, y = data[:, 0], data[:, 1]
popt, pcov = curve_fit(lambda x, a, b, c: a * np.exp(-b * x) + c, x, y, p0=[1.0, 1.0, 0.1])
err = np.sqrt(np.diag(pcov))
print("  ".join(f"{n} {v:.9g} +- {e:.3g}" for n, v, e in zip("abc", popt, err)))
