# Key words of the press reportage texts (ca*) against the other sample texts: words
# unusually frequent there (positive) and unusually rare (negative), by log likelihood.
"$ZV" keywords --top 10 "$SAMPLES"/brown-plain/ca*.txt --reference $(ls "$SAMPLES"/brown-plain/*.txt | grep -v '/ca')
