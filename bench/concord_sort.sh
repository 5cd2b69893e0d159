#!/usr/bin/env bash
# zv concord --sort R1 listing "the" on large corpora: wall and CPU seconds and peak memory
# of the sorted listing, beside what a user would do instead in the same run,
# `rg --vimgrep -w -i the | sort`, and beside an earlier zv when one is given (one that holds
# every line until the end needs about ten times the corpus in memory: it runs only on
# corpora up to ZV_BENCH_EARLIER_MAX_MB, default 800). The corpus is the plain Brown corpus
# repeated to each size under a temporary folder (never committed). ZV_SORT_MEMORY applies
# as in any run of zv.
#   bench/concord_sort.sh ZV_BINARY [EARLIER_ZV_BINARY|-] [SIZE_MB ...]   (default sizes: 181 723)
set -euo pipefail
zv=${1:?usage: bench/concord_sort.sh ZV_BINARY [EARLIER_ZV_BINARY|-] [SIZE_MB ...]}
earlier=${2:--}
shift $(( $# < 2 ? $# : 2 ))
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(181 723)
here=$(cd "$(dirname "$0")/.." && pwd)
brown=${ZV_BROWN_PLAIN:-$here/../shared/data/brown-plain}
[ -d "$brown" ] || { echo "no Brown corpus at $brown (set ZV_BROWN_PLAIN)"; exit 0; }
work=${TMPDIR:-/tmp}/zv-corpus-bench
mkdir -p "$work"
[ -f "$work/one.txt" ] || cat "$brown"/* > "$work/one.txt"
times=$(mktemp) sorted=$(mktemp)
trap 'rm -f "$times" "$sorted"' EXIT

measure() {  # label, command...: the last line of its output shows the line count
  local label=$1
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$times" "$@" > "$sorted" 2>/dev/null || true
  read -r wall user sys kb < "$times"
  printf '%-44s %7.2f s wall %7.2f s cpu %9d KB  %s lines\n' "$label" "$wall" \
    "$(echo "$user + $sys" | bc)" "$kb" "$(wc -l < "$sorted")"
}

# shellcheck source=bench/grow_corpus.sh
source "$here/bench/grow_corpus.sh"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; sort is $(sort --version | head -1)"
for mb in "${sizes[@]}"; do
  file=$work/brown-${mb}MB.txt
  grow "$file" "$mb"
  echo "== $(basename "$file"): $(stat -c %s "$file") bytes (load $(cut -d' ' -f1 /proc/loadavg))"
  measure "rg --vimgrep -w -i the | sort" bash -c "rg --vimgrep -w -i the '$file' | sort"
  measure "zv concord --sort R1 the" "$zv" concord --sort R1 the "$file"
  measure "zv concord the (listing, no sort)" "$zv" concord the "$file"
  if [ "$earlier" != - ] && [ "$mb" -le "${ZV_BENCH_EARLIER_MAX_MB:-800}" ]; then
    measure "earlier zv concord --sort R1 the" "$earlier" concord --sort R1 the "$file"
  fi
done
