#!/usr/bin/env python3
"""InsertInk against qpdf's overlay on the same document, in the same run.

Draws a 200-point signature onto page 1 of a generated 2,000-page document
through the signing library, then overlays a one-page PDF onto page 1 of the
same document with `qpdf --overlay`, and prints both times, their ratio and
each run's peak memory. Target: InsertInk within 1.5 times the overlay.

Usage: bench/ink_insert_bench.py [build folder]   (default: ./build)
"""
import ctypes
import os
import subprocess
import sys
import tempfile
import time

PAGES = 2000
POINTS = 200
ROUNDS = 3


def write_pdf(path, pages, content=b"0.9 g 0 0 10 10 re f\n"):
    """A plain PDF of equal pages, written directly so the bench needs no generator."""
    objects = []
    kids = " ".join(f"{3 + 2 * i} 0 R" for i in range(pages))
    objects.append(b"<< /Type /Catalog /Pages 2 0 R >>")
    objects.append(f"<< /Type /Pages /Count {pages} /Kids [{kids}] >>".encode())
    for i in range(pages):
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> "
                       f"/Contents {4 + 2 * i} 0 R >>".encode())
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream")
    out = bytearray(b"%PDF-1.7\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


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


def insert_ink_child(library, source, target, ink):
    lib = ctypes.CDLL(library)
    lib.InsertInk.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_char_p,
                              ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]
    if ink == "-":  # start-up only: the interpreter and the library load
        sys.exit(0)
    result = lib.InsertInk(source.encode(), target.encode(), 1, 0, ink.encode(), b"bench", b"", b"")
    sys.exit(0 if result == 1 else 1)


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--insert-ink":
        insert_ink_child(*sys.argv[2:6])
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    library = os.path.join(build, "bin", "libvarnodoc.so")
    if not os.path.exists(library):
        sys.exit(f"no signing library at {library}: build first")
    with tempfile.TemporaryDirectory() as folder:
        document = os.path.join(folder, "document.pdf")
        overlay = os.path.join(folder, "overlay.pdf")
        write_pdf(document, PAGES)
        write_pdf(overlay, 1, b"0 0 1 RG 1 w 100 642 m 150 700 200 600 250 642 c S\n")
        ink = signature_ink(POINTS)
        best = {"InsertInk": None, "qpdf --overlay": None, "start-up": None}
        for _ in range(ROUNDS):
            runs = {
                "InsertInk": [sys.executable, __file__, "--insert-ink", library, document,
                              os.path.join(folder, "ink.pdf"), ink],
                "start-up": [sys.executable, __file__, "--insert-ink", library, document, "-", "-"],
                "qpdf --overlay": ["qpdf", document, "--overlay", overlay, "--to=1", "--",
                                   os.path.join(folder, "overlay-out.pdf")],
            }
            for name, argv in runs.items():
                elapsed, peak = measure(argv)
                if best[name] is None or elapsed < best[name][0]:
                    best[name] = (elapsed, peak)
        for name, (elapsed, peak) in best.items():
            print(f"{name:15s} {elapsed * 1000:8.1f} ms  peak {peak / 1024:7.1f} MiB")
        # InsertInk runs inside a Python host; its start-up is not the library's work.
        ink_time = best["InsertInk"][0] - best["start-up"][0]
        ratio = ink_time / best["qpdf --overlay"][0]
        print(f"ratio InsertInk (less start-up) / qpdf --overlay: {ratio:.2f} (target: 1.5 or less)")


if __name__ == "__main__":
    main()
