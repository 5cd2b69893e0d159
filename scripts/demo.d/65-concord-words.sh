# Concordance of the search words of a word file, counted per text.
"$ZV" concord --count --words-file "$SAMPLES"/words/search-words.txt "$SAMPLES"/brown-plain/*.txt
