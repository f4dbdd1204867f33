#!/usr/bin/env python3
"""ChangeVersion and ProtectDocument on a 2,000-page document made of a real
document's pages, against qpdf's own rewrite and encryption of the same file,
in the same run, the two sides in turn. Prints wall times, peak memory and
the ratios (target: within 1.5x of qpdf).

    python3 bench/rewrite_bench.py [BUILD_DIR] [PAGES]   (PAGES: a multiple of 4)

BUILD_DIR defaults to ./build and must hold bin/libvarnodoc.so.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_document import make_document  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
RUNS = 3
TARGET = 1.5


def run_once(command):
    """Wall time and peak resident size (MiB) of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 3):  # qpdf: 3 = warnings
        sys.exit("failed: %s" % " ".join(command))
    return elapsed, usage.ru_maxrss / 1024


def measure_pair(ours, reference):
    """Best wall time of RUNS runs of each, in turn, each side going first
    every other round, and the largest peak resident size of each."""
    best = [None, None]
    peak = [0.0, 0.0]
    for round_ in range(RUNS):
        order = [0, 1] if round_ % 2 == 0 else [1, 0]
        for side in order:
            elapsed, mib = run_once((ours, reference)[side])
            best[side] = elapsed if best[side] is None else min(best[side], elapsed)
            peak[side] = max(peak[side], mib)
    return best[0], peak[0], best[1], peak[1]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    library = os.path.join(build, "bin", "libvarnodoc.so")
    if not os.path.exists(library):
        sys.exit("build first: %s is missing" % library)
    with tempfile.TemporaryDirectory() as work:
        host = os.path.join(work, "rewrite_host")
        subprocess.check_call(["cc", "-O2", "-o", host, os.path.join(HERE, "rewrite_host.c"), "-ldl"])
        source = make_document(work, pages)
        out = os.path.join(work, "out.pdf")
        cases = [
            ("ChangeVersion", [host, library, "ChangeVersion", source, out, "1.7"],
             ["qpdf", source, out]),
            ("ProtectDocument", [host, library, "ProtectDocument", source, out, "master"],
             ["qpdf", "--encrypt", "", "master", "256", "--modify=none", "--assemble=n", "--annotate=n",
              "--form=n", "--", source, out]),
        ]
        print("%d pages, %d KiB, best of %d runs" % (pages, os.path.getsize(source) // 1024, RUNS))
        print("%-16s %10s %10s %8s %12s %12s" % ("export", "ours s", "qpdf s", "ratio", "ours MiB", "qpdf MiB"))
        worst = 0.0
        for name, ours, reference in cases:
            ours_time, ours_peak, ref_time, ref_peak = measure_pair(ours, reference)
            ratio = ours_time / ref_time
            worst = max(worst, ratio)
            print("%-16s %10.3f %10.3f %8.2f %12.1f %12.1f" % (name, ours_time, ref_time, ratio, ours_peak,
                                                              ref_peak))
        print("worst ratio %.2f (target %.1f): %s" % (worst, TARGET, "met" if worst <= TARGET else "NOT met"))


if __name__ == "__main__":
    main()
