#!/usr/bin/env bash
# zv concord (--count and full listing) and zv stats on large corpora, each beside its
# baseline in the same run: ripgrep for the searches, wc -w for the word count. The corpus
# is the plain Brown corpus repeated to each size under a temporary folder (never committed),
# and the 500 Brown files themselves; a generated file of ZV_BENCH_PEAK_MB (default 3000,
# 0 for none) shows the peak memory on a corpus larger than any block or buffer.
# Prints the machine load first, then one line per run: wall seconds, CPU seconds, peak
# memory, and the hit count where there is one.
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
  printf '%-48s %7.2f s wall %7.2f s cpu %8d KB  %s\n' "$label" "$wall" \
    "$(echo "$user + $sys" | bc)" "$kb" "$(tail -c 200 "$out" | tail -n 1 | tr '\t' ' ')"
}

# shellcheck source=bench/grow_corpus.sh
source "$here/bench/grow_corpus.sh"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for mb in "${sizes[@]}"; do
  file=$work/brown-${mb}MB.txt
  grow "$file" "$mb"
  echo "== $(basename "$file"): $(stat -c %s "$file") bytes (load $(cut -d' ' -f1 /proc/loadavg))"
  for w in election the 'of the'; do
    measure "rg --count-matches -w -i '$w'" "$work/out" rg --count-matches -w -i "$w" "$file"
    measure "zv concord --count '$w'" "$work/out" "$zv" concord --count "$w" "$file"
  done
  measure "rg --count-matches -w -i 'run\\w*'" "$work/out" rg --count-matches -w -i 'run\w*' "$file"
  measure "zv concord --count 'run*'" "$work/out" "$zv" concord --count 'run*' "$file"
  measure "rg --vimgrep -w -i the" "$work/out" rg --vimgrep -w -i the "$file"
  measure "zv concord the (listing)" "$work/out" "$zv" concord the "$file"
  measure "rg --vimgrep -w -i election" "$work/out" rg --vimgrep -w -i election "$file"
  measure "zv concord election (listing)" "$work/out" "$zv" concord election "$file"
  measure "wc -w" "$work/out" wc -w "$file"
  measure "zv stats" "$work/out" "$zv" stats --top 3 "$file"
done

echo "== the $(ls "$brown" | wc -l) Brown files (load $(cut -d' ' -f1 /proc/loadavg))"
for w in election the; do
  measure "rg --count-matches -w -i '$w' (files)" "$work/out" rg --count-matches -w -i "$w" "$brown"
  measure "zv concord --count '$w' (files)" "$work/out" "$zv" concord --count "$w" "$brown"/*
  measure "zv concord -j 1 --count '$w' (files)" "$work/out" "$zv" concord -j 1 --count "$w" "$brown"/*
done
measure "rg --vimgrep -w -i the (files)" "$work/out" rg --vimgrep -w -i the "$brown"
measure "zv concord the (files, listing)" "$work/out" "$zv" concord the "$brown"/*

peak=${ZV_BENCH_PEAK_MB:-3000}
if [ "$peak" -gt 0 ]; then
  file=$work/brown-${peak}MB.txt
  grow "$file" "$peak"
  echo "== $(basename "$file"): $(stat -c %s "$file") bytes, for the peak memory (load $(cut -d' ' -f1 /proc/loadavg))"
  measure "zv concord --count the" "$work/out" "$zv" concord --count the "$file"
  measure "zv concord election (listing)" "$work/out" "$zv" concord election "$file"
  measure "zv stats" "$work/out" "$zv" stats --top 3 "$file"
fi
