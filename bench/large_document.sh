#!/usr/bin/env bash
# Large documents: 1, 1,000 and 10,000 pages made from a real document's
# pages, each page with content of its own. Measured in one run, interleaved,
# best of several, against reference tools on the same files:
#   first page: the program's start to its first page painted, against
#               pdftoppm -r 96 -f 1 -l 1 (both whole processes);
#   edit:       one ink edit through the view's edit path until the page is
#               shown again, against qpdf --overlay of one page plus a file
#               copy (both without their process start-up);
#   memory:     the program's resident memory once the first page is painted.
# Prints ratios, not verdicts: the numbers depend on the machine, their
# proportions much less. Not part of the test suite.
#
# Usage: bench/large_document.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${ROUNDS:-3}
for tool in pdftoppm qpdf; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
cmake --build "$build" --target quorvix varnodoc large_document_bench -j3 >/dev/null
helper=$build/bin/large_document_bench
program=$build/bin/quorvix

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's settings and temporary files stay in the run's own folder.
export XDG_CONFIG_HOME=$work/config TMPDIR=$work QT_QPA_PLATFORM=offscreen
mkdir -p "$work/config"

source_pdf=$here/tests/fixtures/pdflatex-outline.pdf
sizes=(1 1000 10000)
for pages in "${sizes[@]}"; do
    "$helper" make "$source_pdf" "$pages" "$work/doc$pages.pdf"
done
"$helper" make "$here/tests/fixtures/pdflatex-forms.pdf" 1 "$work/stamp.pdf"

now_us() { echo $(($(date +%s%N) / 1000)); }

# Microseconds from the program's start to its first painted page, and its
# resident memory then in kB.
first_paint() {
    local doc=$1 fifo=$work/stderr start line end pid rss
    rm -f "$fifo"
    mkfifo "$fifo"
    start=$(now_us)
    QUORVIX_REPORT_FIRST_PAINT=1 "$program" "$doc" 2>"$fifo" >/dev/null &
    pid=$!
    # Kept open until the program has gone, so that it never writes into a
    # closed pipe.
    exec 3<"$fifo"
    end=
    while IFS= read -r -t 60 line <&3; do
        if [ "$line" = "first page painted" ]; then
            end=$(now_us)
            break
        fi
    done
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exec 3<&-
    [ -n "$end" ] || { echo "the program painted no page of $doc" >&2; exit 1; }
    echo "$((end - start)) $rss"
}

# Microseconds a command takes, start to end.
timed() {
    local start end
    start=$(now_us)
    "$@" >/dev/null 2>&1
    end=$(now_us)
    echo $((end - start))
}

reference_edit() {
    local doc=$1
    qpdf "$doc" --overlay "$work/stamp.pdf" --to=1 -- "$work/overlaid.pdf"
    cp "$work/overlaid.pdf" "$work/working.pdf"
}

min() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }

declare -A ours_first ref_first ours_edit ref_edit rss_kb
for ((round = 0; round < rounds; ++round)); do
    for pages in "${sizes[@]}"; do
        doc=$work/doc$pages.pdf
        read -r t rss < <(first_paint "$doc") || true
        [ -n "${t:-}" ] || exit 1
        ours_first[$pages]=$(min "${ours_first[$pages]:-}" "$t")
        rss_kb[$pages]=$(min "${rss_kb[$pages]:-}" "$rss")
        ref_first[$pages]=$(min "${ref_first[$pages]:-}" "$(timed pdftoppm -r 96 -f 1 -l 1 -png "$doc" "$work/page")")

        seconds=$("$helper" edit "$doc" 2>/dev/null) || { echo "the edit failed on $doc" >&2; exit 1; }
        t=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000000 }')
        ours_edit[$pages]=$(min "${ours_edit[$pages]:-}" "$t")
        # The reference runs as processes: their start-up, measured on the
        # same tools doing nothing, is taken off as the helper's is.
        startup=$(($(timed qpdf --version) + $(timed cp /dev/null "$work/empty")))
        t=$(($(timed reference_edit "$doc") - startup))
        ref_edit[$pages]=$(min "${ref_edit[$pages]:-}" "$((t > 1 ? t : 1))")
    done
done

worst_first=0 worst_edit=0 worst_mb=0
printf '%8s %12s %12s %7s %12s %12s %7s %10s\n' pages first-ms pdftoppm-ms ratio edit-ms qpdf+cp-ms ratio memory-mb
for pages in "${sizes[@]}"; do
    read -r first_ratio edit_ratio mb < <(awk -v a="${ours_first[$pages]}" -v b="${ref_first[$pages]}" \
        -v c="${ours_edit[$pages]}" -v d="${ref_edit[$pages]}" -v m="${rss_kb[$pages]}" \
        'BEGIN { printf "%.2f %.2f %.1f\n", a / b, c / d, m / 1024 }')
    printf '%8s %12.1f %12.1f %7s %12.1f %12.1f %7s %10s\n' "$pages" \
        "$(awk -v v="${ours_first[$pages]}" 'BEGIN { print v / 1000 }')" \
        "$(awk -v v="${ref_first[$pages]}" 'BEGIN { print v / 1000 }')" "$first_ratio" \
        "$(awk -v v="${ours_edit[$pages]}" 'BEGIN { print v / 1000 }')" \
        "$(awk -v v="${ref_edit[$pages]}" 'BEGIN { print v / 1000 }')" "$edit_ratio" "$mb"
    worst_first=$(awk -v a="$worst_first" -v b="$first_ratio" 'BEGIN { print (b > a ? b : a) }')
    worst_edit=$(awk -v a="$worst_edit" -v b="$edit_ratio" 'BEGIN { print (b > a ? b : a) }')
    worst_mb=$(awk -v a="$worst_mb" -v b="$mb" 'BEGIN { print (b > a ? b : a) }')
done
echo "ratios: first-page $worst_first edit $worst_edit memory-mb $worst_mb"
