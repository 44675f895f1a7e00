#!/usr/bin/python3
"""Turns the runs bench/run recorded into its table.

  table.py RESULTS

RESULTS has one line per run: "<workload> <program> ok|failed <wall s> <peak MB>".
Each program's cell holds its median wall time and median peak memory over
its runs, or "failed" when any of its runs failed (a failed run is never
counted as a fast one). The ratios are ours / peer: wall time, then peak.
Below the table come the rows where Quillplot is slower than the fastest
peer and the targets it misses.
"""
import statistics
import sys
from collections import OrderedDict, defaultdict

# Table columns after Quillplot's: a title and the programs that fill it.
COLUMNS = [
    ("gnuplot", "gnuplot", ["gnuplot"]),
    ("Python", "Python", ["matplotlib", "scipy", "numpy"]),
    ("muparser", "muparser", ["muparser"]),
    ("C++ limit", "limit", ["limit"]),
]

# Targets: (workload, what, limit, text).
TARGETS = [
    ("big-pdf", "peak", 150.0, "peak < 150 MB"),
    ("small-png", "peak", 40.0, "peak < 40 MB"),
    ("small-png", "gnuplot-ratio", 0.8, "time <= 0.8 x gnuplot"),
]


def read(path):
    runs = OrderedDict()
    for line in open(path):
        workload, program, status, seconds, peak = line.split()
        runs.setdefault(workload, OrderedDict()).setdefault(program, []).append(
            (status == "ok", float(seconds), float(peak)))
    return runs


def summary(runs):
    """(median s, median MB, runs) or None for a program with a failed run."""
    if not runs or not all(ok for ok, _, _ in runs):
        return None
    return statistics.median(s for _, s, _ in runs), statistics.median(m for _, _, m in runs), len(runs)


def main(path):
    runs = read(path)
    header = ["workload", "Quillplot s", "MB"]
    for title, short, _ in COLUMNS:
        header += [title + " s", "MB", "ours/" + short]
    rows, notes = [], []
    for workload, programs in runs.items():
        cells = defaultdict(lambda: None)
        failed = {p for p, r in programs.items() if summary(r) is None}
        for p, r in programs.items():
            cells[p] = summary(r)
        ours = cells["quillplot"]
        row = [workload] + (["%.3f" % ours[0], "%.0f" % ours[1]] if ours else ["failed", ""])
        peers = []
        for _, _, names in COLUMNS:
            name = next((n for n in names if n in programs), None)
            if name is None:
                row += ["", "", ""]
                continue
            cell = cells[name]
            if cell is None:
                row += ["failed", "", ""]
                continue
            peers.append((name, cell))
            label = "" if name in ("gnuplot", "muparser", "limit") else name + " "
            row += [label + "%.3f" % cell[0], "%.0f" % cell[1],
                    "%.2f / %.2f" % (ours[0] / cell[0], ours[1] / cell[1]) if ours else ""]
        rows.append(row)
        if ours is None:
            notes.append(f"{workload}: Quillplot failed")
            continue
        for p in sorted(failed - {"quillplot"}):
            notes.append(f"{workload}: {p} failed")
        real_peers = [(n, c) for n, c in peers if n != "limit"]
        if real_peers:
            fastest = min(real_peers, key=lambda nc: nc[1][0])
            if ours[0] > fastest[1][0]:
                notes.append(f"{workload}: slower than {fastest[0]} ({ours[0]:.3f} s against {fastest[1][0]:.3f} s,"
                             f" {ours[0] / fastest[1][0]:.2f}x)")
        for target_workload, what, limit, text in TARGETS:
            if target_workload != workload:
                continue
            if what == "peak" and ours[1] >= limit:
                notes.append(f"{workload}: target {text} missed ({ours[1]:.0f} MB)")
            if what == "gnuplot-ratio" and cells["gnuplot"] and ours[0] > limit * cells["gnuplot"][0]:
                notes.append(f"{workload}: target {text} missed ({ours[0] / cells['gnuplot'][0]:.2f}x)")
    widths = [max(len(r[k]) for r in rows + [header]) for k in range(len(header))]
    for r in [header, ["-" * w for w in widths]] + rows:
        print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
    print()
    if notes:
        print("Slower than the fastest peer, failed, or over a target:")
        for n in notes:
            print("- " + n)
    else:
        print("Quillplot is the fastest and within its targets in every row.")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
