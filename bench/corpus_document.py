"""Documents for the benches: long ones made of the pages of a real document
(tests/fixtures/pdflatex-4-pages.pdf, compressed as its producer wrote it),
each copy of it taken as a file of its own, so no two pages share an object
and the size grows with the page count as in a real long document; and ones
written object by object, to hold exactly what a bench needs."""
import os
import shutil
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(os.path.dirname(HERE), "tests", "fixtures", "pdflatex-4-pages.pdf")
PAGES_PER_COPY = 4  # the fixture's page count


def make_document(folder, pages, fixture=FIXTURE):
    """Writes a document of that many pages (a multiple of four, or fewer
    than four) into the folder and returns its path."""
    out = os.path.join(folder, "doc-%d.pdf" % pages)
    if pages < PAGES_PER_COPY:
        subprocess.run(["qpdf", "--empty", "--pages", fixture, "1-%d" % pages, "--", out], check=True)
        return out
    parts = os.path.join(folder, "parts-%d" % pages)
    os.mkdir(parts)
    names = []
    for i in range(pages // PAGES_PER_COPY):
        name = os.path.join(parts, "p%05d.pdf" % i)
        os.symlink(fixture, name)
        names.append(name)
    subprocess.run(["qpdf", "--empty", "--pages", *names, "--", out], check=True)
    shutil.rmtree(parts)
    return out


def write_objects(path, objects, version="1.4", info=None):
    """Writes a PDF of these object bodies (bytes or text), numbered from 1,
    1 the catalog; info, when given, numbers the document information."""
    data = bytearray(b"%%PDF-%s\n" % version.encode())
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n%s\nendobj\n" % (number, body if isinstance(body, bytes) else body.encode())
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        data += b"%010d 00000 n \n" % offset
    trailer = b"/Size %d /Root 1 0 R" % (len(objects) + 1)
    if info is not None:
        trailer += b" /Info %d 0 R" % info
    data += b"trailer\n<< %s >>\nstartxref\n%d\n%%%%EOF\n" % (trailer, xref)
    with open(path, "wb") as f:
        f.write(data)
