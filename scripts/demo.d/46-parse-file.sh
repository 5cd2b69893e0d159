# The search-item lists a tool makes from word files: search, context and exclusion words.
"$ZV" parse --file "$SAMPLES"/words/search-words.txt --context "$SAMPLES"/words/context-words.txt \
  --exclusion "$SAMPLES"/words/exclusion-words.txt
