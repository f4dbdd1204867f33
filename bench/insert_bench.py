#!/usr/bin/env python3
"""InsertText and InsertImage against ChangeVersion, the plain re-save, on
page 1 of a generated 2,000-page document, all in the same run.

    python3 bench/insert_bench.py [build/bin/libvarnodoc.so] [ROUNDS]

Prints the median time of each export, its ratio to ChangeVersion and the
bytes it adds to the re-saved file. Targets: within 1.2x of ChangeVersion; a
one-line Latin text adds under 30 KB.
"""
import ctypes
import os
import statistics
import struct
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_document import write_objects  # noqa: E402

PAGES = 2000


def make_document(path):
    """Pages of Helvetica text, each with its own content stream."""
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>",
               3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}
    kids = []
    number = 4
    for page in range(1, PAGES + 1):
        text = "BT /F1 12 Tf 72 770 Td (Page %d of a long document, line one) Tj ET\n" % page
        text += "".join("BT /F1 10 Tf 72 %d Td (Filler text for line %d of page %d.) Tj ET\n"
                        % (740 - 14 * i, i, page) for i in range(40))
        data = text.encode()
        objects[number] = b"<< /Length %d >>\nstream\n%s\nendstream" % (len(data), data)
        objects[number + 1] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                               b"/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % number)
        kids.append(b"%d 0 R" % (number + 1))
        number += 2
    objects[2] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(kids), PAGES)
    write_objects(path, [objects[n] for n in range(1, number)])


def make_png(path, width=1000, height=500):
    """A colour gradient with an alpha ramp, so the soft mask is written too."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes((x * 255 // width, y * 255 // height, 128, 255 - (x * 200 // width)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def timed(call, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        result = call()
        times.append(time.perf_counter() - start)
        if result != 1:
            sys.exit("export failed with %r" % result)
    return statistics.median(times)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    library = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bin", "libvarnodoc.so")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    lib = ctypes.CDLL(os.path.abspath(library))
    c = ctypes.c_char_p
    i = ctypes.c_int
    lib.ChangeVersion.argtypes = [c, c, c]
    lib.InsertText.argtypes = [c, c, i, i, i, i, c, i, i, i, ctypes.c_uint32, i, c, c]
    lib.InsertImage.argtypes = [c, c, c, i, i, i, i, i, i, c]

    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "long.pdf").encode()
        picture = os.path.join(folder, "picture.png").encode()
        make_document(source)
        make_png(picture)
        out = {name: os.path.join(folder, name + ".pdf").encode() for name in ("resave", "line", "text", "image")}

        runs = [
            ("ChangeVersion", "resave", lambda: lib.ChangeVersion(source, out["resave"], b"1.4")),
            ("InsertText, one line", "line", lambda: lib.InsertText(
                source, out["line"], 10, 20, 100, 40, b"Arial", 12, 0, 0, 0, 1,
                b"Signed in Zurich on 14 December", b"Bench")),
            ("InsertText, two lines", "text", lambda: lib.InsertText(
                source, out["text"], 10, 20, 100, 40, b"Arial", 12, 1, 0, 0x00FF8000, 1,
                "Z\u00fcrich, 14 December\r\nSigned by the first party".encode(), b"Bench")),
            ("InsertImage, 1000 x 500 PNG", "image", lambda: lib.InsertImage(
                source, out["image"], picture, 0, 10, 20, 400, 200, 1, b"Bench")),
        ]
        results = [(label, key, timed(call, rounds)) for label, key, call in runs]
        base_time = results[0][2]
        base_size = os.path.getsize(out["resave"])
        print("%d pages, %d rounds, median times" % (PAGES, rounds))
        for label, key, seconds in results:
            added = os.path.getsize(out[key]) - base_size
            print("%-30s %8.3f s  %5.2fx ChangeVersion  %+9d bytes" % (label, seconds, seconds / base_time, added))
        line_added = os.path.getsize(out["line"]) - base_size
        worst = max(seconds for _, _, seconds in results[1:]) / base_time
        print("targets: within 1.2x of ChangeVersion (worst %.2fx: %s); one Latin line under 30 KB (%d bytes: %s)"
              % (worst, "met" if worst <= 1.2 else "missed", line_added, "met" if line_added < 30 * 1024 else "missed"))


if __name__ == "__main__":
    main()
