#pragma once
// The parsed search word, for the search engine and its callers. The search-word syntax and
// the text settings records each publish a markup-pair type under the name
// TIgnore_tag_type, with different layouts; this header brings the syntax in with that one
// alias renamed, so that both can be used in one translation unit. Include this header
// instead of the syntax header wherever the text settings are also in sight.

#include "runtime/definitions/text_settings_records.h"

#define TIgnore_tag_type TIgnore_tag_type_of_search_words
#include "runtime/search/search_word_syntax.h"
#undef TIgnore_tag_type
