# The first sentences of a French text in UTF-16 (found by its bytes, without a mark), then
# a Greek text read from the 1253 code page, cut at sentence ends.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
iconv -f UTF-8 -t UTF-16LE "$SAMPLES"/udhr/fr.txt > "$dir"/fr-utf16.txt
"$ZV" sentences "$dir"/fr-utf16.txt | head -n 8
iconv -c -f UTF-8 -t WINDOWS-1253 "$SAMPLES"/udhr/el.txt > "$dir"/el-1253.txt
"$ZV" sentences --lcid 0x0408 "$dir"/el-1253.txt | head -n 5
