# Concordances as pictures and as a web page: English, then the Arabic and Hebrew texts,
# whose lines are laid out right to left with the hit in the middle.
out=${DEMO_OUT:-$(mktemp -d)}
"$ZV" concord human "$SAMPLES"/udhr/en.txt --render "$out/human.png" --lines 12
"$ZV" concord الإنسان "$SAMPLES"/udhr/ar.txt --render "$out/arabic.png" --html "$out/arabic.html" --lines 12
"$ZV" concord האדם "$SAMPLES"/udhr/he.txt --render "$out/hebrew.svg" --html "$out/hebrew.html" --lines 12
ls -l "$out"/human.png "$out"/arabic.png "$out"/arabic.html "$out"/hebrew.svg "$out"/hebrew.html | awk '{print $5, $NF}'
