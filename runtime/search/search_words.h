#pragma once
// The parsed search word, for the search engine and its callers: the search-word syntax
// together with the text settings whose markup pairs it parses with.

#include "runtime/definitions/text_settings_records.h"
#include "runtime/search/search_word_syntax.h"
