# Word lists: every word of the sample corpus with its count and percentage, most frequent
# first; the same counted as head words with the stop words left out; three-word clusters;
# an Arabic text (its marks stay inside its words); the language's alphabetical order.
"$ZV" wordlist --top 10 "$SAMPLES"/brown-plain
export ZV_LEMMATISER
"$ZV" wordlist --quiet --top 10 --lemmas "$SAMPLES"/lemma-en-irregular-verbs.txt \
  --stop "$SAMPLES"/stoplist-en.txt "$SAMPLES"/brown-plain
"$ZV" wordlist --quiet --ngrams 3 --min-freq 3 --top 8 "$SAMPLES"/brown-plain
"$ZV" wordlist --quiet --top 8 "$SAMPLES"/udhr/ar.txt
"$ZV" wordlist --quiet --sort alpha --min-freq 10 --top 6 --json "$SAMPLES"/udhr/fr.txt
