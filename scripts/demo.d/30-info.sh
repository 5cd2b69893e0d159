# What each file is: a current concordance, a word list of the oldest generation (both small
# header fixtures in samples/results/), and a sample text that is no results file.
"$ZV" info "$SAMPLES"/results/concordance.lnx "$SAMPLES"/results/oldest-word-list.lst \
  "$SAMPLES"/brown-plain/ca01.txt
