# What the classification makes of one sample text in every encoding a corpus comes in
# (UTF-8 with and without a signature, UTF-16 of both byte orders with and without a mark,
# the 1252 code page), and of a zip archive.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
src="$SAMPLES"/udhr/fr.txt
cp "$src" "$dir"/utf8.txt
{ printf '\357\273\277'; cat "$src"; } > "$dir"/utf8-signed.txt
iconv -f UTF-8 -t UTF-16LE "$src" > "$dir"/utf16le.txt
{ printf '\377\376'; cat "$dir"/utf16le.txt; } > "$dir"/utf16le-marked.txt
iconv -f UTF-8 -t UTF-16BE "$src" > "$dir"/utf16be.txt
{ printf '\376\377'; cat "$dir"/utf16be.txt; } > "$dir"/utf16be-marked.txt
iconv -c -f UTF-8 -t WINDOWS-1252 "$src" > "$dir"/cp1252.txt
(cd "$dir" && zip -q texts.zip utf8.txt)
"$ZV" detect "$SAMPLES"/brown-plain/ca01.txt "$dir"/*.txt "$dir"/texts.zip
