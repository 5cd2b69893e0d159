# What the program offers.
"$ZV" --help
