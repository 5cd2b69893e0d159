# A corpus folder with a sub-folder and a zip archive of sample texts (the archive is made
# here from samples/): zv files lists the texts a command reads for the same names, with
# size, date and encoding; every command takes the folder, a mask, the archive or one entry.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus/press" "$corpus/.cache"
cp "$SAMPLES"/brown-plain/ca01.txt "$SAMPLES"/brown-plain/cb01.txt "$corpus/press/"
cp "$SAMPLES"/udhr/fr.txt "$SAMPLES"/udhr/ru.txt "$corpus/"
echo "left out: a hidden folder" >"$corpus/.cache/note.txt"
python3 - "$corpus/fiction.zip" "$SAMPLES"/brown-plain/ck01.txt "$SAMPLES"/brown-plain/cn01.txt "$SAMPLES"/brown-plain/cp01.txt <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for path in sys.argv[2:]:
        z.write(path, "fiction/" + os.path.basename(path))
PY
cd "$corpus"
"$ZV" files .
# Only some texts, by mask (several masks, the archive's entries too), and without sub-folders.
"$ZV" files --mask 'ck*;cn*' --mask 'ca*' .
"$ZV" files --no-recursive --exclude '*.zip' .
# One entry of the archive, read in place.
"$ZV" stats --top 3 fiction.zip/fiction/ck01.txt
# The whole folder, the archive's entries included, with the texts named as they were found.
"$ZV" concord --count 'said' .
# A name that is not there is reported, the rest is still read.
"$ZV" concord --count 'said' fiction.zip nothing-here.txt || true
