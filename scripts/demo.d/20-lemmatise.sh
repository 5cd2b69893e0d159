# The lemmatiser library loaded by file name, as a tool program loads it ($ZV_LEMMATISER):
# the irregular-verb lemma list and the English stop list over the sample corpus.
export ZV_LEMMATISER
# Word by word: each word of a text and its head word (the first twelve, stop words left out).
"$ZV" lemmatise --quiet --lemmas "$SAMPLES"/lemma-en-irregular-verbs.txt \
  --stop "$SAMPLES"/stoplist-en.txt "$SAMPLES"/brown-plain/cn01.txt | head -n 12
# The most frequent head words of the whole sample, with the forms that were merged; the
# UTF-16 copy of the lemma list gives the same answers. Progress goes to stderr.
"$ZV" lemmatise --top 15 --freq --lemmas "$SAMPLES"/lemma-en-irregular-verbs.utf16.txt \
  --stop "$SAMPLES"/stoplist-en.txt "$SAMPLES"/brown-plain/*.txt
