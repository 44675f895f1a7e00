#!/usr/bin/python3
"""matplotlib's side of the drawing workloads of bench/run (Agg backend):

  plot_mpl.py xy DIR N OUT W H          N series DIR/s0.txt .. each with a solid
                                        line and a small circle per point
  plot_mpl.py grid FILE OUT W H         a 100 x 100 grid "x y z" (row by row),
                                        shaded (contourf) and contoured
  plot_mpl.py scattered FILE OUT W H    scattered "x y z", tricontourf and
                                        tricontour
  plot_mpl.py legend FILE OUT W H       the three series of the start-up sample

OUT ends in .png, .pdf or .svg; W x H is the size in pixels at 100 dpi.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import LinearSegmentedColormap  # noqa: E402

COLOURS = ["#000000", "#0000ff", "#ff8000", "#00ff00", "#ff0000"]
LEVELS = np.linspace(-2.0, 2.0, 11)


def figure(w, h):
    return plt.subplots(figsize=(int(w) / 100, int(h) / 100), dpi=100)


def xy(folder, n, out, w, h):
    fig, ax = figure(w, h)
    for k in range(int(n)):
        d = np.loadtxt(f"{folder}/s{k}.txt")
        ax.plot(d[:, 0], d[:, 1], "o-", color=COLOURS[k % 5], lw=1, ms=2, label="measured" if k == 0 else None)
    ax.set_xlim(0, 100)
    ax.set_ylim(-5, 50)
    ax.set_title("Damped oscillation")
    ax.set_xlabel("Time $t$ / s")
    ax.set_ylabel("Signal $V$ / mV")
    ax.legend(loc="upper left")
    fig.savefig(out)


def contour(kind, path, out, w, h):
    d = np.loadtxt(path)
    white_to_red = LinearSegmentedColormap.from_list("white_to_red", ["white", "red"])
    fig, ax = figure(w, h)
    if kind == "grid":
        x, y, z = (d[:, k].reshape(100, 100) for k in range(3))
        shaded = ax.contourf(x, y, z, levels=LEVELS, cmap=white_to_red)
        ax.contour(x, y, z, levels=LEVELS, colors="black", linewidths=0.5)
    else:
        shaded = ax.tricontourf(d[:, 0], d[:, 1], d[:, 2], levels=LEVELS, cmap=white_to_red)
        ax.tricontour(d[:, 0], d[:, 1], d[:, 2], levels=LEVELS, colors="black", linewidths=0.5)
    fig.colorbar(shaded)
    ax.set_xlim(0, 10)
    ax.set_ylim(0, 10)
    ax.set_aspect("equal")
    ax.set_title("Contour map")
    fig.savefig(out)


def legend(path, out, w, h):
    d = np.loadtxt(path)
    fig, ax = figure(w, h)
    ax.plot(d[:, 0], d[:, 1], "o-", color="#0000ff", lw=2, label="continental")
    ax.plot(d[:, 0], d[:, 2], "^--", color="#008000", lw=2, label="temperate")
    ax.plot(d[:, 0], d[:, 3], "s-.", color="#ff0000", lw=2, label="maritime")
    ax.set_xlim(0, 12)
    ax.set_ylim(-10, 30)
    ax.set_xlabel("Month")
    ax.set_ylabel("Temperature T / °C")
    ax.set_title("Monthly mean air temperature at three sites")
    ax.legend()
    fig.savefig(out)


if __name__ == "__main__":
    what, args = (sys.argv[1], sys.argv[2:]) if len(sys.argv) > 1 else ("", [])
    if what == "xy" and len(args) == 5:
        xy(*args)
    elif what in ("grid", "scattered") and len(args) == 4:
        contour(what, *args)
    elif what == "legend" and len(args) == 4:
        legend(*args)
    else:
        sys.exit(__doc__)
