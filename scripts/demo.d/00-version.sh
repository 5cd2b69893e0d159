# Which zv this is, and the commands it offers.
"$ZV" --version
"$ZV" --help
