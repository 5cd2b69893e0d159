# How each sample text is encoded, how long it is, and its ten most frequent words.
"$ZV" stats "$SAMPLES"/brown-plain/ca01.txt "$SAMPLES"/brown-plain/cr01.txt \
  "$SAMPLES"/udhr/tr.txt "$SAMPLES"/udhr/el.txt "$SAMPLES"/lemma-en-irregular-verbs.utf16.txt
