# What the recognisers make of results files of each generation, of a sample text, and the
# settings stored at the head of a current concordance file.
"$ZV" info "$SAMPLES"/results/concordance-settings.lnx "$SAMPLES"/results/oldest-word-list.lst \
  "$SAMPLES"/brown-plain/ca01.txt
