#!/usr/bin/python3
"""The peer of `quillplot --fit` in the side-by-side fit benchmark.

  fit_peer.py --write FILE   writes the benchmark's data: 100000 points of
                             y = 2 exp(-0.5 x) + 0.3 over 0..10 with Gaussian
                             noise of 0.01 (fixed seed)
  fit_peer.py FILE           reads FILE and fits y = a exp(-b x) + c from
                             a = 1, b = 1, c = 0 with scipy's curve_fit, and
                             prints the parameters and their standard errors
                             as one JSON object
"""
import json
import sys

import numpy as np


def write(path):
    rng = np.random.default_rng(20240611)
    x = np.linspace(0.0, 10.0, 100000)
    y = 2.0 * np.exp(-0.5 * x) + 0.3 + 0.01 * rng.standard_normal(x.size)
    np.savetxt(path, np.column_stack([x, y]), fmt="%.17g")


def fit(path):
    from scipy.optimize import curve_fit

    data = np.loadtxt(path)
    x, y = data[:, 0], data[:, 1]
    popt, pcov = curve_fit(lambda x, a, b, c: a * np.exp(-b * x) + c, x, y, p0=[1.0, 1.0, 0.0])
    errors = np.sqrt(np.diag(pcov))
    print(json.dumps({"parameters": dict(zip("abc", popt.tolist())), "errors": dict(zip("abc", errors.tolist()))}))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--write":
        write(sys.argv[2])
    elif len(sys.argv) == 2:
        fit(sys.argv[1])
    else:
        sys.exit(__doc__)
