# Plain text out of documents: a DOCX file (split runs, a table, character references and a
# text box with its fallback) and an HTML page with its tags stripped. Then, on purpose, a
# file that does not exist beside one that does: the error goes to stderr, the other file's
# text still comes out, and the exit status is 2.
"$ZV" text "$SAMPLES"/docx/ca01-opening.docx "$SAMPLES"/markup/ca01-opening.html
# A damaged file is reported and the others still come out.
"$ZV" text "$SAMPLES"/brown-plain/ca01.txt.missing "$SAMPLES"/docx/ca01-opening.docx | head -3 || true
