#include "platform/normalization.h"

#include <unicode/unorm2.h>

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

}  // namespace zv::platform
