"""Long documents for the benches, made of the pages of a real document
(tests/fixtures/pdflatex-4-pages.pdf, compressed as its producer wrote it).
Each copy of it is taken as a file of its own, so no two pages share an
object and the size grows with the page count as in a real long document."""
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
