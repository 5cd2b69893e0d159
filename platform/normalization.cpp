#include "platform/normalization.h"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace zv::platform {

UnicodeString FoldPrecomposed(std::u16string_view s) {
  if (s.empty()) return {};
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&err);
  if (U_FAILURE(err)) return UnicodeString(s);
  const int32_t length = static_cast<int32_t>(s.size());
  // Most text is already composed: answer it without building a new one.
  const int32_t composed = unorm2_spanQuickCheckYes(nfc, s.data(), length, &err);
  if (U_FAILURE(err)) return UnicodeString(s);
  if (composed == length) return UnicodeString(s);
  UnicodeString out(s.size() + 16, u'\0');
  err = U_ZERO_ERROR;
  int32_t len = unorm2_normalize(nfc, s.data(), length, out.data(), static_cast<int32_t>(out.size()), &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(len), u'\0');
    err = U_ZERO_ERROR;
    len = unorm2_normalize(nfc, s.data(), length, out.data(), len, &err);
  }
  if (U_FAILURE(err)) return UnicodeString(s);
  out.resize(static_cast<size_t>(len));
  return out;
}

namespace {

// The code point that starts at text[i] (a lone surrogate as itself).
UChar32 CodePointAt(std::u16string_view text, size_t i) {
  const char16_t c = text[i];
  if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
    return U16_GET_SUPPLEMENTARY(c, text[i + 1]);
  return c;
}

// The next position after i (i below the size) at which a normalisation boundary stands, or
// the size.
size_t NextBoundary(const UNormalizer2* nfc, std::u16string_view text, size_t i) {
  size_t k = i + (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]) ? 2 : 1);
  while (k < text.size() && unorm2_hasBoundaryBefore(nfc, CodePointAt(text, k)) == 0)
    k += U16_IS_LEAD(text[k]) && k + 1 < text.size() && U16_IS_TRAIL(text[k + 1]) ? 2 : 1;
  return k;
}

}  // namespace

size_t AppendComposed(std::u16string_view text, bool final, UnicodeString& out,
                      std::vector<CompositionShift>& shifts) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&err);
  if (U_FAILURE(err)) {
    out.append(text);
    return text.size();
  }
  size_t end = text.size();
  if (!final) {
    // Back to the last boundary: what follows it may combine with the next text.
    while (end > 0) {
      size_t start = end - 1;
      if (U16_IS_TRAIL(text[start]) && start > 0 && U16_IS_LEAD(text[start - 1])) --start;
      if (unorm2_hasBoundaryBefore(nfc, CodePointAt(text, start)) != 0) {
        end = start;
        break;
      }
      end = start;
    }
  }
  const size_t out_start = out.size();
  UnicodeString piece;
  size_t pos = 0;
  while (pos < end) {
    err = U_ZERO_ERROR;
    const auto yes = static_cast<size_t>(unorm2_spanQuickCheckYes(
        nfc, text.data() + pos, static_cast<int32_t>(end - pos), &err));
    if (U_FAILURE(err)) break;
    out.append(text.substr(pos, yes));
    pos += yes;
    if (pos >= end) break;
    // One piece from here to the next boundary, composed on its own.
    const size_t next = std::min(NextBoundary(nfc, text, pos), end);
    const auto len = static_cast<int32_t>(next - pos);
    piece.assign(static_cast<size_t>(len) + 4, u'\0');
    err = U_ZERO_ERROR;
    int32_t got = unorm2_normalize(nfc, text.data() + pos, len, piece.data(),
                                   static_cast<int32_t>(piece.size()), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      piece.assign(static_cast<size_t>(got), u'\0');
      err = U_ZERO_ERROR;
      got = unorm2_normalize(nfc, text.data() + pos, len, piece.data(), got, &err);
    }
    if (U_FAILURE(err)) {
      piece.assign(text.substr(pos, static_cast<size_t>(len)));
      got = len;
    }
    out.append(piece.data(), static_cast<size_t>(got));
    if (got != len) shifts.push_back({next, out.size() - out_start});
    pos = next;
  }
  if (pos < end) {  // ICU failed part way: the rest as it is
    out.append(text.substr(pos, end - pos));
    pos = end;
  }
  return end;
}

bool ComposingLeavesAlone(char32_t c) {
  if (c < 0x0300) return true;
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&err);
  if (U_FAILURE(err) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (unorm2_hasBoundaryBefore(nfc, static_cast<UChar32>(c)) == 0) return false;
  // A boundary before it, yet it may still change by itself (U+212A KELVIN SIGN -> K).
  char16_t units[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(c));
  return unorm2_quickCheck(nfc, units, length, &err) == UNORM_YES && U_SUCCESS(err);
}

}  // namespace zv::platform
