#!/usr/bin/env bash
# zv concord (--count and full listing) and zv stats on large corpora, each beside its
# baseline in the same run: ripgrep for the searches, wc -w for the word count. The corpus
# is the plain Brown corpus repeated to each size under a temporary folder (never committed).
# Prints one line per run: wall seconds, CPU seconds, peak memory, and the hit count where
# there is one.
#   bench/corpus_stream.sh ZV_BINARY [SIZE_MB ...]      (default sizes: 181 723)
set -euo pipefail
zv=${1:?usage: bench/corpus_stream.sh ZV_BINARY [SIZE_MB ...]}
shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(181 723)
here=$(cd "$(dirname "$0")/.." && pwd)
brown=${ZV_BROWN_PLAIN:-$here/../shared/data/brown-plain}
[ -d "$brown" ] || { echo "no Brown corpus at $brown (set ZV_BROWN_PLAIN)"; exit 0; }
work=${TMPDIR:-/tmp}/zv-corpus-bench
mkdir -p "$work"
cat "$brown"/* > "$work/one.txt"

measure() {  # label, output file for the count, command...
  local label=$1 out=$2
  shift 2
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" > "$out" 2>/dev/null || true
  read -r wall user sys kb < "$work/time"
  printf '%-44s %7.2f s wall %7.2f s cpu %8d KB  %s\n' "$label" "$wall" \
    "$(echo "$user + $sys" | bc)" "$kb" "$(tail -c 200 "$out" | tail -n 1 | tr '\t' ' ')"
}

for mb in "${sizes[@]}"; do
  file=$work/brown-${mb}MB.txt
  if [ ! -f "$file" ]; then
    : > "$file"
    while [ "$(stat -c %s "$file")" -lt $((mb * 1000000)) ]; do cat "$work/one.txt" >> "$file"; done
  fi
  echo "== $(basename "$file"): $(stat -c %s "$file") bytes"
  for w in election the 'of the'; do
    measure "rg --count-matches -w -i '$w'" "$work/out" rg --count-matches -w -i "$w" "$file"
    measure "zv concord --count '$w'" "$work/out" "$zv" concord --count "$w" "$file"
  done
  measure "rg --count-matches -w -i 'run\\w*'" "$work/out" rg --count-matches -w -i 'run\w*' "$file"
  measure "zv concord --count 'run*'" "$work/out" "$zv" concord --count 'run*' "$file"
  measure "rg --vimgrep -w -i the" "$work/out" rg --vimgrep -w -i the "$file"
  measure "zv concord the (listing)" "$work/out" "$zv" concord the "$file"
  measure "wc -w" "$work/out" wc -w "$file"
  measure "zv stats" "$work/out" "$zv" stats --top 3 "$file"
done
