#!/usr/bin/env bash
# Mirelo against the gs program with the same arguments, as the same user, on
# one multi-page PostScript job, to PDF and to PNG, the two in turn, best of
# three. A run that fails ends the bench. Prints the time ratios (target: 1.1
# or less).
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

# Wall time of one run of "$@"; a failing run ends the bench, since the time
# of a failure says nothing.
time_once() {
  local start end
  start=$(now)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

run_mirelo() {
  env -i HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" PATH=/usr/bin:/bin \
    "${as_user[@]}" "$mirelo" < "$job"
  # Mirelo may end well and still have written nothing: that is a failure too.
  compgen -G "$work/out/*" >/dev/null || return 1
  rm -f "$work"/out/*
}

# Ghostscript as the same user as Mirelo, writing into the same folder.
run_gs() {
  "${as_user[@]}" gs -sDEVICE="$device" "${extra[@]}" -r150 -dNOPAUSE -dSAFER -dBATCH \
    -sOutputFile="$work/gs.out" "$job"
  rm -f "$work/gs.out"
}

for spec in "2 pdfwrite" "0 png16m"; do
  set -- $spec
  format=$1 device=$2
  printf '[General]\nFormat=%s\nDorvel=%s/out/\n' "$format" "$work" > "$work/config/Zelvoran/Harlix device.conf"
  [ "$(id -u)" -eq 0 ] && chown -R nobody "$work"
  extra=()
  [ "$device" = png16m ] && extra=(-dGraphicsAlphaBits=4)
  t_mirelo= t_gs=
  # Best of three, the two in turn, each going first every other round.
  for round in 1 2 3; do
    order=(mirelo gs)
    [ $((round % 2)) -eq 0 ] && order=(gs mirelo)
    for side in "${order[@]}"; do
      t=$(time_once "run_$side")
      if [ "$side" = mirelo ]; then
        t_mirelo=$(awk -v t="$t" -v b="$t_mirelo" 'BEGIN { print (b == "" || t < b) ? t : b }')
      else
        t_gs=$(awk -v t="$t" -v b="$t_gs" 'BEGIN { print (b == "" || t < b) ? t : b }')
      fi
    done
  done
  awk -v d="$device" -v m="$t_mirelo" -v g="$t_gs" -v p="$pages" \
    'BEGIN { printf "%-9s %d pages: mirelo %.3f s, gs %.3f s, ratio %.2f\n", d, p, m, g, m / g }'
done
