#!/usr/bin/env bash
# Large documents: 1-, 1,000- and 10,000-page documents made of the pages of
# a real document (every page its own objects), measured in one run,
# interleaved, best of several:
#   first page  process start to the first page painted, against
#               pdftoppm -r 96 -f 1 -l 1 of the same document;
#   edit        one ink edit through the document view, until the page is
#               shown again, against qpdf --overlay of one page plus a copy;
#               the ratio takes the time until the page shows the edit;
#   memory      resident size of the program once the first page is shown.
# The last line reads: ratios: first-page <a> edit <b> memory-mb <c>, the
# worst over the three sizes. The program runs on a display and a session bus
# of its own, as on a person's desktop. Timings belong to a quiet machine.
# Usage: bench/large_document.sh [build folder]   (env: ROUNDS, default 5)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "no configured build in $build" >&2; exit 1; }
for tool in pdftoppm qpdf python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
cmake --build "$build" --target quorvix large_document_edit -j3 >/dev/null

exec python3 "$here/bench/large_document.py" "$build/bin" "$here/tests/fixtures/pdflatex-4-pages.pdf"
