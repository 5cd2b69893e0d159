# How typed search words are read: "/" separates alternatives, "*" at either end loosens the
# word boundary, "==...==" asks for exact case, " * " stands for any one word, "#" for a
# number, quotes make a symbol literal, and "<...>" is markup.
"$ZV" parse 'the * of/==Cat*==' '~*ing' 'no."#" / page #' '<b>word context:=titles'
