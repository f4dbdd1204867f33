#!/usr/bin/env python3
"""ChangeVersion on page trees that list more than the pages they hold,
against qpdf's own rewrite of the same file, in the same run: one page listed
LISTED times under /Count 1, and DISTINCT pages under /Count 1. The rebuild of
such a tree is one pass, so the time grows with the tree as qpdf's does.
Prints wall times, peak memory and the ratios.

    python3 bench/page_tree_bench.py [BUILD_DIR] [LISTED] [DISTINCT]

BUILD_DIR defaults to ./build and must hold bin/libvarnodoc.so; LISTED
defaults to 200000, DISTINCT to 20000.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_document import write_objects  # noqa: E402
from rewrite_bench import measure_pair, RUNS  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def page(parent):
    return "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>" % parent


def head(kids):
    return ["<< /Type /Catalog /Pages 3 0 R >>", "<< /Title (tree) >>",
            "<< /Type /Pages /Count 1 /Kids [%s] >>" % kids,
            "<< /Length 22 >>\nstream\n0 g 100 100 40 40 re f\nendstream"]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    listed = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    distinct = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    library = os.path.join(build, "bin", "libvarnodoc.so")
    if not os.path.exists(library):
        sys.exit("build first: %s is missing" % library)
    with tempfile.TemporaryDirectory() as work:
        host = os.path.join(work, "rewrite_host")
        subprocess.check_call(["cc", "-O2", "-o", host, os.path.join(HERE, "rewrite_host.c"), "-ldl"])
        repeated = os.path.join(work, "repeated.pdf")
        write_objects(repeated, head("5 0 R " * listed) + [page(3)], info=2)
        many = os.path.join(work, "many.pdf")
        write_objects(many, head(" ".join("%d 0 R" % (5 + i) for i in range(distinct))) + [page(3)] * distinct,
                      info=2)
        out = os.path.join(work, "out.pdf")
        cases = [("one page listed %d times" % listed, repeated), ("%d pages under /Count 1" % distinct, many)]
        print("best of %d runs" % RUNS)
        print("%-34s %10s %10s %8s %12s %12s" % ("tree", "ours s", "qpdf s", "ratio", "ours MiB", "qpdf MiB"))
        for name, source in cases:
            ours_time, ours_peak, ref_time, ref_peak = measure_pair(
                [host, library, "ChangeVersion", source, out, "1.7"], ["qpdf", "--no-warn", source, out])
            print("%-34s %10.3f %10.3f %8.2f %12.1f %12.1f" % (name, ours_time, ref_time, ours_time / ref_time,
                                                              ours_peak, ref_peak))


if __name__ == "__main__":
    main()
