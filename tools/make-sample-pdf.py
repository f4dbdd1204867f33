#!/usr/bin/env python3
"""Writes the bundled sample document: a few A4 pages of plain text, with a
document title and author that a rewrite by the signing library replaces.

    python3 tools/make-sample-pdf.py resources/samples/sample.pdf [PAGES]

With PAGES the three pages repeat up to that many (for benchmarks).
"""
import sys

PAGES = [
    ("Service agreement", [
        "This sample document ships with the suite so that every program has",
        "something to open, mark up, sign and protect.",
        "",
        "1. The parties agree to the terms set out on the following pages.",
        "2. Each party signs on the last page, in the box below its name.",
        "3. A signed copy is protected with a master password before it is sent.",
    ]),
    ("Terms", [
        "The work starts on the day both signatures are in place.",
        "Changes to this agreement are made in writing and signed again.",
        "",
        "Every signature is kept twice: as ink on the page and as a sealed",
        "record in the document information, from which it can be validated.",
    ]),
    ("Signatures", [
        "First party:",
        "",
        "",
        "",
        "Second party:",
    ]),
]


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def page_content(title, lines, number, total):
    ops = ["BT", "/F2 20 Tf", "72 760 Td", "(%s) Tj" % escape(title), "ET", "BT", "/F1 12 Tf", "16 TL",
           "72 720 Td"]
    for line in lines:
        ops.append("(%s) '" % escape(line))
    ops += ["ET", "BT", "/F1 9 Tf", "280 40 Td", "(Page %d of %d) Tj" % (number, total), "ET"]
    if title == "Signatures":
        ops += ["0.5 w", "72 620 200 60 re S", "72 540 200 60 re S"]
    return "\n".join(ops).encode("latin-1") + b"\n"


def build(total=len(PAGES)):
    objects = []  # bodies, object number = index + 1

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages = add(None)
    font1 = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    font2 = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    kids = []
    for i in range(1, total + 1):
        title, lines = PAGES[(i - 1) % len(PAGES)]
        data = page_content(title, lines, i, total)
        content = add(b"<< /Length %d >>\nstream\n" % len(data) + data + b"endstream")
        kids.append(add(b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] /Contents %d 0 R "
                        b"/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> >>" % (pages, content, font1, font2)))
    objects[catalog - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % pages
    objects[pages - 1] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (
        len(kids), b" ".join(b"%d 0 R" % k for k in kids))
    info = add(b"<< /Title (Sample agreement) /Author (Sample author) /Producer (make-sample-pdf.py) >>")

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, catalog, info, xref)
    return bytes(out)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    pages = int(sys.argv[2]) if len(sys.argv) == 3 else len(PAGES)
    with open(sys.argv[1], "wb") as f:
        f.write(build(pages))
