/*
 * Turns a typed mask text into a list of masks and finds which mask a file name matches.
 * WhereInAMask walks the list that BuildAMask fills.
 */
#include "runtime/search/file_masks.h"

#include "platform/char_types.h"
#include "platform/files.h"

namespace zv {
namespace {

// White space and control characters at both ends.
bool IsTrimmed(char16_t c) {
  return c <= u' ' || (platform::CharType1(c) & platform::C1_SPACE) != 0;
}

}  // namespace

void BuildAMask(std::vector<UnicodeString>& masks, const UnicodeString& text) {
  masks.clear();
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsTrimmed(text[b])) ++b;
  while (e > b && IsTrimmed(text[e - 1])) --e;
  UnicodeString t;
  t.reserve(e - b);
  for (size_t i = b; i < e; ++i) {
    // A CR LF pair becomes a single ';'. A lone CR or LF stays in the mask text as it is.
    if (text[i] == u'\r' && i + 1 < e && text[i + 1] == u'\n') {
      t.push_back(u';');
      ++i;
    } else {
      t.push_back(text[i]);
    }
  }
  size_t start = 0;
  // For example, "*.txt;;*.doc;" gives "*.txt", "" and "*.doc". The trailing part is dropped
  // because start equals the size.
  for (size_t p = t.find(u';'); p != UnicodeString::npos; p = t.find(u';', start)) {
    masks.push_back(t.substr(start, p - start));
    start = p + 1;
  }
  if (start < t.size()) masks.push_back(t.substr(start));
}

bool MatchesMask(const UnicodeString& name, const UnicodeString& mask) {
  if (name.empty()) return false;
  return platform::MatchesMaskCI(name, mask);
}

int32_t WhereInAMask(const UnicodeString& name, const std::vector<UnicodeString>& masks) {
  for (size_t i = 0; i < masks.size(); ++i) {
    // Empty masks are skipped, so the empty part left by ";;" never matches.
    if (!masks[i].empty() && MatchesMask(name, masks[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace zv
