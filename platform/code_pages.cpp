/*
 * Converts between UTF-16 and Windows-numbered code pages, using ICU converters found by name.
 * LookupCodePage builds each page description once, caches it for the process with a per-thread
 * shortcut, and sorts it into single-byte, multi-byte, UTF-8 or UTF-16. Single-byte pages get byte
 * tables, so AnsiToUnicode and UnicodeToAnsi convert them without ICU. Multi-byte pages use a
 * per-thread converter from ThreadConverter. The public functions first map placeholder numbers
 * through ResolveCodePage. The system ANSI page is read once from the environment, defaulting to
 * 1252, and can be replaced afterwards.
 */
#include "platform/code_pages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/code_pages_internal.h"
#include "platform/locale.h"

namespace zv::platform {
namespace detail {
namespace {

// ICU converter names for the Windows pages whose name is not simply windows-N, ibm-N
// or cpN.
const char* KnownConverterName(uint32_t cp) {
  // Only these numbers get a fixed name; any other number goes straight to the windows-N and ibm-N
  // candidates in FindConverterName.
  switch (cp) {
    case 932: return "ibm-943_P15A-2003";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 20127: return "US-ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 28593: return "ISO-8859-3";
    case 28594: return "ISO-8859-4";
    case 28595: return "ISO-8859-5";
    case 28596: return "ISO-8859-6";
    case 28597: return "ISO-8859-7";
    case 28598: return "ISO-8859-8";
    case 28599: return "ISO-8859-9";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    case 50220: return "ISO-2022-JP";
    case 51932: return "EUC-JP";
    case 51936: return "EUC-CN";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    default: return nullptr;
  }
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// ICU warnings do not count as U_FAILURE, so a converter opened with a warning is kept; on a real
// failure, any converter ICU did return is closed before answering null.
ConverterPtr OpenByName(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name, &err);
  if (U_FAILURE(err)) {
    if (c) ucnv_close(c);
    return nullptr;
  }
  return ConverterPtr(c);
}

// Finds the ICU converter for a Windows code page; answers its name or "".
std::string FindConverterName(uint32_t cp) {
  // Tries at most three names in order and keeps the first that opens; the test converter is
  // closed at once. For 437 the candidates are windows-437 then ibm-437; for 1251 only
  // windows-1251 is tried, since 1251 is not below 1200.
  std::string candidates[3];
  int count = 0;
  if (const char* known = KnownConverterName(cp)) candidates[count++] = known;
  const std::string number = std::to_string(cp);
  candidates[count++] = "windows-" + number;
  // IBM numbers agree with Windows ones for the DOS and EBCDIC pages only; above them
  // they name other things (ibm-1234 is UTF-32).
  if (cp < 1200) candidates[count++] = "ibm-" + number;
  for (int i = 0; i < count; ++i) {
    if (ConverterPtr c = OpenByName(candidates[i].c_str())) return candidates[i];
  }
  return {};
}

void BuildSingleByteTables(CodePage& page, UConverter* cnv) {
  UErrorCode err = U_ZERO_ERROR;
  // The stop callback makes a byte the page leaves unmapped fail instead of decoding to a
  // substitute, which is how defined[] tells the two apart.
  ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  bool defined[256] = {};
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    UChar out[4];
    err = U_ZERO_ERROR;
    // Resets before each byte so no state from the last byte carries over; a result longer than
    // one UTF-16 unit counts as undefined too.
    ucnv_reset(cnv);
    const int32_t len = ucnv_toUChars(cnv, out, 4, &byte, 1, &err);
    if (U_SUCCESS(err) && len == 1) {
      page.to_unicode[b] = out[0];
      defined[b] = true;
    } else {
      // Left undefined by the page: the byte stands for the code point of equal value,
      // so 8-bit text survives a trip through UTF-16.
      page.to_unicode[b] = static_cast<char16_t>(b);
    }
  }
  // Entries are 0x100 | byte, so 0 means no byte maps to that unit while byte 0x00 still gets a
  // nonzero entry, 0x100; for 'A' at byte 0x41 the entry is 0x141.
  page.from_unicode = std::make_unique<uint16_t[]>(65536);
  // Defined bytes take precedence; the lower byte wins among duplicates.
  for (int pass = 0; pass < 2; ++pass) {
    for (int b = 0; b < 256; ++b) {
      // Pass 0 takes the defined bytes and pass 1 the undefined ones, and an entry once set is
      // kept; an undefined byte 0x81 therefore claims U+0081 only if no defined byte already maps
      // there.
      if (defined[b] != (pass == 0)) continue;
      uint16_t& slot = page.from_unicode[page.to_unicode[b]];
      if (slot == 0) slot = static_cast<uint16_t>(0x100 | b);
    }
  }
}

std::unique_ptr<CodePage> MakePage(uint32_t cp) {
  auto page = std::make_unique<CodePage>();
  page->number = cp;
  if (cp == kCpUtf8) {
    page->kind = CodePage::Kind::kUtf8;
    return page;
  }
  if (cp == kCpUtf16LE || cp == kCpUtf16BE) {
    page->kind = cp == kCpUtf16LE ? CodePage::Kind::kUtf16LE : CodePage::Kind::kUtf16BE;
    return page;
  }
  if (cp < 37) return nullptr;  // 0-3 are placeholders, resolved before we get here
  page->converter_name = FindConverterName(cp);
  if (page->converter_name.empty()) return nullptr;
  ConverterPtr cnv = OpenByName(page->converter_name.c_str());
  if (!cnv) return nullptr;
  // A converter whose longest character is one byte counts as single-byte and gets tables; any
  // other kind keeps only its converter name, which ThreadConverter opens later.
  if (ucnv_getMaxCharSize(cnv.get()) == 1) {
    page->kind = CodePage::Kind::kSingleByte;
    BuildSingleByteTables(*page, cnv.get());
  } else {
    page->kind = CodePage::Kind::kMultiByte;
    UErrorCode err = U_ZERO_ERROR;
    UBool starters[256] = {};
    ucnv_getStarters(cnv.get(), starters, &err);
    // A pure double-byte converter marks every byte as a lead byte; other multi-byte converters
    // take ICU's starter bytes. If ucnv_getStarters fails, lead_byte keeps the value CodePage
    // gives it.
    if (U_SUCCESS(err) && ucnv_getType(cnv.get()) == UCNV_DBCS) {
      for (int b = 0; b < 256; ++b) page->lead_byte[b] = true;
    } else if (U_SUCCESS(err)) {
      for (int b = 0; b < 256; ++b) page->lead_byte[b] = starters[b] != 0;
    }
  }
  return page;
}

std::atomic<uint32_t> g_ansi_code_page{0};
std::once_flag g_ansi_once;

// The 8-bit pages a host or the environment may choose as the system ANSI code page.
bool UsableAsAnsi(uint32_t cp) {
  // UTF-8 and multi-byte pages pass; numbers with no page, and UTF-16 pages, do not.
  const CodePage* page = LookupCodePage(cp);
  return page != nullptr && page->kind != CodePage::Kind::kUtf16LE &&
         page->kind != CodePage::Kind::kUtf16BE;
}

void InitAnsiCodePage() {
  std::call_once(g_ansi_once, [] {
    uint32_t cp = 1252;
    // The variable must be a whole decimal number no larger than 0xFFFF that names a usable page;
    // '1251' passes if that page exists, while '1251x' or an empty value leaves 1252.
    if (const char* env = std::getenv("ZV_ANSI_CODEPAGE")) {
      char* end = nullptr;
      const unsigned long value = std::strtoul(env, &end, 10);
      if (end != env && *end == '\0' && value <= 0xFFFF &&
          UsableAsAnsi(static_cast<uint32_t>(value))) {
        cp = static_cast<uint32_t>(value);
      }
    }
    // Stores only while the value is still 0, so it never replaces a page that is already set.
    uint32_t expected = 0;
    g_ansi_code_page.compare_exchange_strong(expected, cp);
  });
}

}  // namespace

const CodePage* LookupCodePage(uint32_t cp) {
  // Pages live until the process ends; a thread remembers the last one it used so that
  // the hot path takes no lock.
  thread_local uint32_t last_cp = 0xFFFFFFFF;
  thread_local const CodePage* last_page = nullptr;
  // The per-thread pair answers a repeat of the last number without taking the lock; a null page
  // is remembered the same way.
  if (cp == last_cp) return last_page;
  static std::mutex mutex;
  // The map is allocated and never deleted, so page pointers stay valid through static
  // destruction.
  static auto* pages = new std::unordered_map<uint32_t, std::unique_ptr<CodePage>>();
  const CodePage* page;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = pages->find(cp);
    // A null result from MakePage is stored too, so an unknown number is built only once and then
    // answers null from the map.
    if (it == pages->end()) it = pages->emplace(cp, MakePage(cp)).first;
    page = it->second.get();
  }
  last_cp = cp;
  last_page = page;
  return page;
}

uint32_t ResolveCodePage(uint32_t cp) {
  switch (cp) {
    case kCpAcp:
    case 3:  // the thread's ANSI code page
      return SystemAnsiCodePage();
    case kCpOem: {
      const uint32_t oem = DefaultOemCodePage(UserDefaultLcid());
      return oem != 0 ? oem : 850;
    }
    case 2:  // the Macintosh code page
      return 10000;
    default:
      return cp;
  }
}

UConverter* ThreadConverter(const CodePage& page) {
  // A UConverter holds conversion state, so each thread keeps its own converter per page number; a
  // failed open stores null, and later calls return null without retrying.
  thread_local std::unordered_map<uint32_t, ConverterPtr> converters;
  auto it = converters.find(page.number);
  if (it != converters.end()) return it->second.get();
  ConverterPtr cnv = OpenByName(page.converter_name.c_str());
  UConverter* raw = cnv.get();
  converters.emplace(page.number, std::move(cnv));
  return raw;
}

}  // namespace detail

using detail::CodePage;

namespace {

void WriteReplacementUnit(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err) {
  // Only the unassigned, illegal and irregular reasons write U+FFFD; reset, close and clone calls
  // return without touching err.
  if (reason > UCNV_IRREGULAR) return;
  static const UChar kReplacement = 0xFFFD;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

struct FromUnicodeLoss {
  bool lost = false;
};

void WriteQuestionMark(const void* context, UConverterFromUnicodeArgs* args, const UChar*,
                       int32_t, UChar32, UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  // The context is the FromUnicodeLoss that UnicodeToMultiByte registers; any character written as
  // '?' marks the conversion lossy.
  const_cast<FromUnicodeLoss*>(static_cast<const FromUnicodeLoss*>(context))->lost = true;
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, "?", 1, 0, err);
}

UnicodeString Latin1ToUnicode(std::string_view bytes) {
  UnicodeString out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<uint8_t>(bytes[i]);
  return out;
}

UnicodeString MultiByteToUnicode(std::string_view bytes, const CodePage& page) {
  UConverter* cnv = detail::ThreadConverter(page);
  // With no converter, the bytes decode as Latin-1: each byte becomes the code point of equal
  // value.
  if (cnv == nullptr) return Latin1ToUnicode(bytes);
  UErrorCode err = U_ZERO_ERROR;
  ucnv_reset(cnv);
  ucnv_setToUCallBack(cnv, WriteReplacementUnit, nullptr, nullptr, nullptr, &err);
  // The first guess is two units per byte plus two. On overflow, ICU reports the needed length,
  // and the retry allocates that plus one after a reset that clears the first attempt's state.
  UnicodeString out(bytes.size() * 2 + 2, u'\0');
  err = U_ZERO_ERROR;
  int32_t len = ucnv_toUChars(cnv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(len) + 1, u'\0');
    err = U_ZERO_ERROR;
    ucnv_reset(cnv);
    len = ucnv_toUChars(cnv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                        static_cast<int32_t>(bytes.size()), &err);
  }
  // Any other failure also falls back to Latin-1, so decoding through a multi-byte page always
  // yields text.
  if (U_FAILURE(err)) return Latin1ToUnicode(bytes);
  out.resize(static_cast<size_t>(len));
  return out;
}

AnsiString UnicodeToMultiByte(std::u16string_view text, const CodePage& page, bool* lossless) {
  UConverter* cnv = detail::ThreadConverter(page);
  if (cnv == nullptr) {
    if (lossless) *lossless = false;
    return {};
  }
  FromUnicodeLoss loss;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_reset(cnv);
  ucnv_setFromUCallBack(cnv, WriteQuestionMark, &loss, nullptr, nullptr, &err);
  const int32_t units = static_cast<int32_t>(text.size());
  AnsiString out(UCNV_GET_MAX_BYTES_FOR_STRING(units, ucnv_getMaxCharSize(cnv)) + 8, '\0');
  err = U_ZERO_ERROR;
  int32_t len = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                units, &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(len) + 1, '\0');
    err = U_ZERO_ERROR;
    // Clears the loss flag, because the first pass's callbacks already ran over the same text.
    loss.lost = false;
    ucnv_reset(cnv);
    len = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()), text.data(), units,
                          &err);
  }
  // The converter is cached per thread, and its callback context points at the local loss. When
  // err is not a failure, this installs ICU's substitute callback, so no later use of the
  // converter reaches that object after it is gone.
  ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) {
    if (lossless) *lossless = false;
    return {};
  }
  out.resize(static_cast<size_t>(len));
  if (lossless) *lossless = !loss.lost;
  return out;
}

UnicodeString Utf8ToUnicode(std::string_view bytes) {
  UnicodeString out(bytes.size(), u'\0');
  int32_t len = 0;
  UErrorCode err = U_ZERO_ERROR;
  // A UTF-16 result never has more units than the UTF-8 input has bytes, so bytes.size() is
  // enough; 'é' is two bytes and one unit. Bad sequences become U+FFFD, and a hard failure answers
  // an empty string rather than Latin-1.
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len, bytes.data(),
                       static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<size_t>(len));
  return out;
}

AnsiString UnicodeToUtf8(std::u16string_view text, bool* lossless) {
  // Three bytes per unit covers every case: a BMP unit needs at most three, and a surrogate pair's
  // two units need four.
  AnsiString out(text.size() * 3, '\0');
  int32_t len = 0;
  int32_t substitutions = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, &substitutions, &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) {
    if (lossless) *lossless = false;
    return {};
  }
  out.resize(static_cast<size_t>(len));
  // Lone surrogates are written as U+FFFD and counted; any count above zero makes the result
  // lossy.
  if (lossless) *lossless = substitutions == 0;
  return out;
}

UnicodeString Utf16BytesToUnicode(std::string_view bytes, bool big_endian) {
  UnicodeString out;
  out.reserve(bytes.size() / 2 + 1);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t pairs = bytes.size() / 2;
  for (size_t i = 0; i < pairs; ++i) {
    const uint8_t a = p[2 * i], b = p[2 * i + 1];
    out.push_back(static_cast<char16_t>(big_endian ? (a << 8 | b) : (b << 8 | a)));
  }
  // An odd trailing byte cannot form a unit and becomes U+FFFD; bytes 41 00 42 with big_endian
  // false give 'A' then U+FFFD.
  if (bytes.size() % 2 != 0) out.push_back(u'\uFFFD');
  return out;
}

// Units are copied as they are, lone surrogates included, which is why UnicodeToAnsi reports
// UTF-16 pages as lossless.
AnsiString UnicodeToUtf16Bytes(std::u16string_view text, bool big_endian) {
  AnsiString out(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const char hi = static_cast<char>(text[i] >> 8), lo = static_cast<char>(text[i] & 0xFF);
    out[2 * i] = big_endian ? hi : lo;
    out[2 * i + 1] = big_endian ? lo : hi;
  }
  return out;
}

}  // namespace

uint32_t SystemAnsiCodePage() {
  detail::InitAnsiCodePage();
  return detail::g_ansi_code_page.load(std::memory_order_relaxed);
}

void SetSystemAnsiCodePage(uint32_t code_page) {
  // Init runs first, so the one-time environment read cannot later replace the page set here; an
  // unusable page is ignored without notice.
  detail::InitAnsiCodePage();
  if (!detail::UsableAsAnsi(code_page)) return;
  detail::g_ansi_code_page.store(code_page, std::memory_order_relaxed);
}

UnicodeString AnsiToUnicode(std::string_view bytes, uint32_t code_page) {
  const CodePage* page = detail::LookupCodePage(detail::ResolveCodePage(code_page));
  if (page == nullptr) return Latin1ToUnicode(bytes);
  switch (page->kind) {
    case CodePage::Kind::kSingleByte: {
      UnicodeString out(bytes.size(), u'\0');
      const char16_t* table = page->to_unicode;
      const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
      char16_t* dst = out.data();
      for (size_t i = 0, n = bytes.size(); i < n; ++i) dst[i] = table[in[i]];
      return out;
    }
    case CodePage::Kind::kMultiByte: return MultiByteToUnicode(bytes, *page);
    case CodePage::Kind::kUtf8: return Utf8ToUnicode(bytes);
    case CodePage::Kind::kUtf16LE: return Utf16BytesToUnicode(bytes, false);
    case CodePage::Kind::kUtf16BE: return Utf16BytesToUnicode(bytes, true);
  }
  return {};
}

AnsiString UnicodeToAnsi(std::u16string_view text, uint32_t code_page, bool* lossless) {
  const CodePage* page = detail::LookupCodePage(detail::ResolveCodePage(code_page));
  // Unlike the decoding direction, which falls back to Latin-1, an unknown page answers an empty
  // string and lossless false.
  if (page == nullptr) {
    if (lossless) *lossless = false;
    return {};
  }
  switch (page->kind) {
    case CodePage::Kind::kSingleByte: {
      AnsiString out(text.size(), '\0');
      const uint16_t* table = page->from_unicode.get();
      size_t o = 0;
      bool lost = false;
      for (size_t i = 0, n = text.size(); i < n; ++i) {
        // Entries are 0x100 | byte, so nonzero means mapped and the char cast keeps the byte; out
        // never needs more than one byte per unit.
        const uint16_t v = table[text[i]];
        if (v != 0) {
          out[o++] = static_cast<char>(v);
          continue;
        }
        lost = true;
        out[o++] = '?';
        // A surrogate pair is one character and gets one '?'.
        if ((text[i] & 0xFC00) == 0xD800 && i + 1 < n && (text[i + 1] & 0xFC00) == 0xDC00) ++i;
      }
      // No table entry is ever a surrogate unit, so a pair always becomes one '?' and out can be
      // shorter than text: 'a' followed by a pair, three units, gives "a?".
      out.resize(o);
      if (lossless) *lossless = !lost;
      return out;
    }
    case CodePage::Kind::kMultiByte: return UnicodeToMultiByte(text, *page, lossless);
    case CodePage::Kind::kUtf8: return UnicodeToUtf8(text, lossless);
    case CodePage::Kind::kUtf16LE:
    case CodePage::Kind::kUtf16BE:
      if (lossless) *lossless = true;
      return UnicodeToUtf16Bytes(text, page->kind == CodePage::Kind::kUtf16BE);
  }
  return {};
}

bool IsValidCodePage(uint32_t code_page) {
  return detail::LookupCodePage(detail::ResolveCodePage(code_page)) != nullptr;
}

bool IsSingleByteCodePage(uint32_t code_page) {
  const CodePage* page = detail::LookupCodePage(detail::ResolveCodePage(code_page));
  return page != nullptr && page->kind == CodePage::Kind::kSingleByte;
}

bool IsDbcsLeadByte(uint32_t code_page, uint8_t b) {
  const CodePage* page = detail::LookupCodePage(detail::ResolveCodePage(code_page));
  // Only multi-byte pages have lead bytes; single-byte, UTF-8 and UTF-16 pages answer false for
  // every byte.
  return page != nullptr && page->kind == CodePage::Kind::kMultiByte && page->lead_byte[b];
}

}  // namespace zv::platform
