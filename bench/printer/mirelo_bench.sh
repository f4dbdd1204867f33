#!/usr/bin/env bash
# Mirelo against the gs program with the same arguments, on one multi-page
# PostScript job, to PDF and to PNG. Prints the time ratios (target: 1.1 or less).
# Usage: bash bench/printer/mirelo_bench.sh [build folder] [pages]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
pages=${2:-30}
mirelo=$build/bin/mirelo
[ -x "$mirelo" ] || { echo "no $mirelo; build first" >&2; exit 2; }

work=$(mktemp -d /tmp/mirelo-bench-XXXXXX)
chmod 0777 "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Zelvoran" "$work/out"

job=$work/job.ps
{
  echo '%!PS'
  echo '/Helvetica findfont 18 scalefont setfont'
  for ((p = 1; p <= pages; p++)); do
    echo "0.$((p % 10)) 0.4 0.8 setrgbcolor 36 36 540 720 rectfill 0 setgray"
    for ((l = 0; l < 30; l++)); do
      echo "50 $((740 - l * 22)) moveto (Page $p line $l: the quick brown fox jumps over the lazy dog) show"
    done
    echo 'showpage'
  done
} > "$job"

# Mirelo run as root works only for the user at the console; run it as nobody here.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  chown -R nobody "$work"
fi

now() { date +%s.%N; }

best_of_3() {  # prints the best wall time of three runs of "$@"
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(now)
    "$@" >/dev/null 2>&1 || true
    end=$(now)
    best=$(awk -v a="$start" -v b="$end" -v best="$best" 'BEGIN { t = b - a; if (best == "" || t < best) best = t; print best }')
  done
  echo "$best"
}

run_mirelo() {
  env -i HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" PATH=/usr/bin:/bin \
    "${as_user[@]}" "$mirelo" < "$job"
  rm -f "$work"/out/*
}

for spec in "2 pdfwrite" "0 png16m"; do
  set -- $spec
  format=$1 device=$2
  printf '[General]\nFormat=%s\nDorvel=%s/out/\n' "$format" "$work" > "$work/config/Zelvoran/Harlix device.conf"
  [ "$(id -u)" -eq 0 ] && chown -R nobody "$work"
  extra=()
  [ "$device" = png16m ] && extra=(-dGraphicsAlphaBits=4)
  t_mirelo=$(best_of_3 run_mirelo)
  t_gs=$(best_of_3 gs -sDEVICE="$device" "${extra[@]}" -r150 -dNOPAUSE -dSAFER -dBATCH \
    -sOutputFile="$work/gs.out" "$job")
  awk -v d="$device" -v m="$t_mirelo" -v g="$t_gs" -v p="$pages" \
    'BEGIN { printf "%-9s %d pages: mirelo %.3f s, gs %.3f s, ratio %.2f\n", d, p, m, g, m / g }'
done
