# A text as a text view shows it, its search words coloured: HTML (RTF with --rtf). Words to
# avoid ("~") come out struck through in grey.
"$ZV" text --highlight 'jury/election*/~the' --html "$SAMPLES"/brown-plain/ca01.txt | head -c 900
echo
