# A concordance: every hit of a search word with its file, position, word, sentence and
# paragraph numbers and its context; then wildcards sorted by the word after the hit, and
# the hits of a word counted in every sample text. Last, on purpose, a missing file beside a
# real one: the error goes to stderr, the other file is still counted, the exit status is 2.
"$ZV" concord --context 30 'jury' "$SAMPLES"/brown-plain/ca01.txt | head -6
"$ZV" concord --context 30 --sort R1 'run*/the * of' "$SAMPLES"/brown-plain/cp01.txt | head -8
"$ZV" concord --count 'the' "$SAMPLES"/brown-plain/*.txt
# A missing file is reported and the others still come out.
"$ZV" concord --count 'droits' "$SAMPLES"/udhr/fr.txt "$SAMPLES"/udhr/missing.txt || true
