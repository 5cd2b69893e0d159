# Sourced by the corpus benchmarks: grow FILE MB writes $work/one.txt (the Brown corpus in one
# file) repeated until FILE holds at least MB megabytes; a file already that large is kept.
grow() {  # file, megabytes: the Brown corpus repeated to that size
  local file=$1 mb=$2
  if [ ! -f "$file" ] || [ "$(stat -c %s "$file")" -lt $((mb * 1000000)) ]; then
    : > "$file"
    while [ "$(stat -c %s "$file")" -lt $((mb * 1000000)) ]; do cat "$work/one.txt" >> "$file"; done
  fi
}
