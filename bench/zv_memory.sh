#!/usr/bin/env bash
# Peak memory per input byte of every zv command on one large text, beside wc and ripgrep in
# the same run: a text of the sample corpus repeated to SIZE_MB (default 1000) in lines, and
# the same bytes as one line without a break (the worst case of a reader that holds a line or
# a paragraph). Prints a table: command, wall seconds, peak KB, bytes of memory per input byte.
#   bench/zv_memory.sh ZV_BINARY [SIZE_MB]
set -euo pipefail
zv=${1:?usage: bench/zv_memory.sh ZV_BINARY [SIZE_MB]}
mb=${2:-1000}
here=$(cd "$(dirname "$0")/.." && pwd)
work=${TMPDIR:-/tmp}/zv-memory-bench
mkdir -p "$work"
lines=$work/lines-${mb}MB.txt
oneline=$work/oneline-${mb}MB.txt
if [ ! -f "$lines" ]; then
  cat "$here"/samples/brown-plain/*.txt > "$work/one.txt"
  : > "$lines"
  while [ "$(stat -c %s "$lines")" -lt $((mb * 1000000)) ]; do cat "$work/one.txt" >> "$lines"; done
  tr '\r\n' '  ' < "$lines" > "$oneline"
fi
export ZV_LEMMATISER=${ZV_LEMMATISER:-$(dirname "$zv")/../../lib/libZV7ZentrovaLemmatiser.so}
lemmas=$here/samples/lemma-en-irregular-verbs.txt

measure() {  # label, input, command... ({} stands for the input)
  local label=$1 input=$2
  shift 2
  local args=()
  for a in "$@"; do args+=("${a//\{\}/$input}"); done
  local rc=0
  /usr/bin/time -f '%e %M' -o "$work/time" "${args[@]}" > /dev/null 2> "$work/err" || rc=$?
  read -r wall kb < "$work/time"
  local bytes
  bytes=$(stat -c %s "$input")
  printf '%-46s %-8s %8.1f s %9d KB %8.3f B/B  exit %d %s\n' "$label" "$(basename "$input" | cut -d- -f1)" \
    "$wall" "$kb" "$(echo "$kb * 1024 / $bytes" | bc -l)" "$rc" "$(head -c 80 "$work/err" | tr '\n' ' ')"
}

printf '%-46s %-8s %10s %12s %12s\n' command input wall peak per-byte
for input in "$lines" "$oneline"; do
  measure "wc -w" "$input" wc -w {}
  measure "rg -c -w -i the" "$input" rg -c -w -i the {}
  measure "zv stats" "$input" "$zv" stats -q {}
  measure "zv wordlist" "$input" "$zv" wordlist -q {}
  measure "zv concord --count the" "$input" "$zv" concord -q --count the {}
  measure "zv concord jury (listing)" "$input" "$zv" concord -q jury {}
  measure "zv lemmatise --freq" "$input" "$zv" lemmatise -q --freq --lemmas "$lemmas" {}
  measure "zv lemmatise (listing)" "$input" "$zv" lemmatise -q --lemmas "$lemmas" {}
  measure "zv sentences" "$input" "$zv" sentences {}
  measure "zv text" "$input" "$zv" text {}
  measure "zv detect" "$input" "$zv" detect {}
  measure "zv collocates time" "$input" "$zv" collocates time {}
  measure "zv parse --file (a word file)" "$input" "$zv" parse --file {}
done
