# The words that keep company with "time" in the sample texts, by mutual information, with
# their counts at each position from five words left to five words right.
"$ZV" collocates time --min-freq 3 --top 12 "$SAMPLES"/brown-plain/*.txt
