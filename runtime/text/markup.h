#pragma once
// Markup in corpus texts: finding, stripping, building and switching tags, the value of a
// simple tag, paragraph-ending tags as line breaks, brackets, and colour-marked words. Free
// functions on UTF-16 strings; positions count from 1. Returned strings and lists belong to
// the caller. Every routine walks its text once.

#include <cstdint>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// The text between the first start_mark and the first end_mark after it; empty when either
// mark is missing or empty.
ZV_EXPORT UnicodeString ExtractMarkupDataFromText(const UnicodeString& text,
                                                  const UnicodeString& start_mark,
                                                  const UnicodeString& end_mark);

// The text without its short markup spans. A span runs from an opening character to the next
// closing character (to the end of the text when none follows; when both characters are the
// same the span is that one character). A span whose length, the distance from its opening
// to its closing character, is at most `longest` is left out whole; a longer one keeps its
// opening character and copying goes on with the next. A longest below 1 changes nothing.
ZV_EXPORT UnicodeString WithoutMarkup(const UnicodeString& text, char16_t open, char16_t close,
                                      int32_t longest);

// The text between the first "<name>" and the first "</name>" when both occur and the
// opening comes first (found is then true); otherwise empty, found false. Exact case, no
// attributes.
ZV_EXPORT UnicodeString SimpleTagValue(const UnicodeString& name, const UnicodeString& text,
                                       bool& found);
// The same without leading and trailing white space and control characters.
ZV_EXPORT UnicodeString TrimmedSimpleTagValue(const UnicodeString& name,
                                              const UnicodeString& text, bool& found);

// The tag with its first "</" turned into "<".
ZV_EXPORT UnicodeString TagSwitchedOn(const UnicodeString& tag);
// "<b>" gives "</b>"; "b" gives "/b"; an empty tag stays empty.
ZV_EXPORT UnicodeString TagSwitchedOff(const UnicodeString& tag);
// '<s>' with 3 gives '<s "3">'; a tag that does not end with ">" is returned unchanged.
ZV_EXPORT UnicodeString TagOnNumbered(const UnicodeString& tag, int32_t number);
// Every "</p>", "</div>" and "</head>", in any case, becomes CR LF.
ZV_EXPORT UnicodeString ParaDivHeadingEndToCRLF(const UnicodeString& text);

// "(" in front unless the text begins with it, ")" at the end unless it ends with it.
ZV_EXPORT UnicodeString Bracketed(const UnicodeString& text);
// The same with "<" and ">".
ZV_EXPORT UnicodeString Angle_Bracketed(const UnicodeString& text);
ZV_EXPORT bool IsAngleBracketed(const UnicodeString& text);
// Without a leading "<" and without a trailing ">", each only when present.
ZV_EXPORT UnicodeString UNAngle_Bracketed(const UnicodeString& text);

// A new list (owned by the caller) of the pieces of a colour-marked text: a word preceded by
// "<#" hexadecimal digits ">" becomes an item, up to and including the next space, whose
// object is the colour; the plain text before each mark is an item with object 0, also when
// empty; the rest of the text is the last item. 'ab <#FF0000>red rest' gives 'ab ', 'red '
// (0xFF0000) and 'rest'. Raises zv::Exception "'$..' is not a valid integer value" for a
// mark that is not hexadecimal.
ZV_EXPORT platform::TStringList* StringlistFromStringWithHexColourWords(const UnicodeString& text);

// The whole text of the file with the string list's default decoding, lines ended by CR LF;
// empty when the file does not exist. Raises zv::Exception when it cannot be read.
ZV_EXPORT UnicodeString GetTextFromFile(const UnicodeString& file_name);

}  // namespace zv
