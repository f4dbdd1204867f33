#!/usr/bin/env python3
"""InsertInk against qpdf's overlay on the same document, in the same run.

Draws a 200-point signature onto page 1 of a 2,000-page document made of a
real document's pages through the signing library, called by a small host
program, then overlays a one-page PDF onto page 1 of the same document with
`qpdf --overlay`; each is a process of its own, the two run in turn, and the
best times, their ratio and each side's peak memory are printed. Target:
InsertInk within 1.5 times the overlay.

Usage: bench/ink_insert_bench.py [build folder]   (default: ./build)
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_document import make_document, write_objects  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = 2000
POINTS = 200
ROUNDS = 3


def write_pdf(path, pages, content=b"0.9 g 0 0 10 10 re f\n"):
    """A plain PDF of equal pages, written directly: the overlay page."""
    objects = []
    kids = " ".join(f"{3 + 2 * i} 0 R" for i in range(pages))
    objects.append(b"<< /Type /Catalog /Pages 2 0 R >>")
    objects.append(f"<< /Type /Pages /Count {pages} /Kids [{kids}] >>".encode())
    for i in range(pages):
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> "
                       f"/Contents {4 + 2 * i} 0 R >>".encode())
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream")
    write_objects(path, objects, version="1.7")


def signature_ink(points):
    text = "".join(f"x{100 + i}y{200 + (i * 7) % 40}l{i // 50}" for i in range(points))
    return text + "".join(f"c0n2l{s}" for s in range((points + 49) // 50))


def measure(argv):
    """Wall time and peak resident memory (KiB) of one child process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv)}")
    return elapsed, usage.ru_maxrss


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    library = os.path.join(build, "bin", "libvarnodoc.so")
    if not os.path.exists(library):
        sys.exit(f"no signing library at {library}: build first")
    with tempfile.TemporaryDirectory() as folder:
        host = os.path.join(folder, "ink_host")
        subprocess.check_call(["cc", "-O2", "-o", host, os.path.join(HERE, "ink_host.c"), "-ldl"])
        document = make_document(folder, PAGES)
        overlay = os.path.join(folder, "overlay.pdf")
        write_pdf(overlay, 1, b"0 0 1 RG 1 w 100 642 m 150 700 200 600 250 642 c S\n")
        ink = signature_ink(POINTS)
        runs = {
            "InsertInk": [host, library, document, os.path.join(folder, "ink.pdf"), "1", ink],
            "qpdf --overlay": ["qpdf", document, "--overlay", overlay, "--to=1", "--",
                               os.path.join(folder, "overlay-out.pdf")],
        }
        best = {name: None for name in runs}
        for round_ in range(ROUNDS):
            # Each side goes first in turn.
            order = list(runs.items())
            if round_ % 2:
                order.reverse()
            for name, argv in order:
                elapsed, peak = measure(argv)
                if best[name] is None or elapsed < best[name][0]:
                    best[name] = (elapsed, peak)
        print(f"{PAGES} pages, {os.path.getsize(document) // 1024} KiB, best of {ROUNDS} runs")
        for name, (elapsed, peak) in best.items():
            print(f"{name:15s} {elapsed * 1000:8.1f} ms  peak {peak / 1024:7.1f} MiB")
        ratio = best["InsertInk"][0] / best["qpdf --overlay"][0]
        print(f"ratio InsertInk / qpdf --overlay: {ratio:.2f} (target: 1.5 or less)")


if __name__ == "__main__":
    main()
