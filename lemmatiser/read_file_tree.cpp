/*
 * Loading and indexing shared by every list kind. A file is read whole and its encoding is chosen
 * from a UTF-16 byte-order mark. The text is then upper-cased when folding is on, cut into pieces
 * at line breaks (and at commas unless allowed), trimmed, and handed to the subclass's FormatIsOKA
 * or FormatIsOKW. Subclasses store entries through AddIndexed, which checks an exact-text hash
 * index and queues new entries; SettleEntries then adds the queue to the tree in one AddMany call.
 * An entry's first field is its text pointer, which the comparison, key prefix, seed test and
 * index all read.
 */
#include "lemmatiser/read_file_tree.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "lemmatiser/yield_hook.h"
#include "platform/case_mapping.h"
#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/utf16.h"

namespace zv {

// Their insertion order spreads the top of the tree over upper case, symbols and accented
// letters, and lower case.
const char* const kSeedWordsA[kSeedCount] = {
    "M_8z", "F_8z", "S_8z", "C_8z", "U_8z", "\xC0_8z", "}_8z", "P_8z", "\xE0_8z", "J_8z",
    "T_8z", "m_8z", "f_8z", "s_8z", "c_8z", "u_8z", "p_8z", "j_8z", "t_8z"};
const char16_t* const kSeedWordsW[kSeedCount] = {
    u"M_8z", u"F_8z", u"S_8z", u"C_8z", u"U_8z", u"\u00C0_8z", u"}_8z", u"P_8z", u"\u00E0_8z", u"J_8z",
    u"T_8z", u"m_8z", u"f_8z", u"s_8z", u"c_8z", u"u_8z", u"p_8z", u"j_8z", u"t_8z"};

namespace {

// Files are read whole; this only keeps a corrupt size from asking for absurd memory.
constexpr uint64_t kMaxListFileBytes = uint64_t{1} << 40;

int32_t CompareAnsi(const void* a, const void* b) {
  const int c = std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));  // unsigned bytes
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The loop stops at the end of x or at the first difference. A shorter prefix sorts first because
// its NUL is below any unit, e.g. "GO" before "GOT".
int32_t CompareWide(const void* a, const void* b) {
  const char16_t* x = static_cast<const char16_t*>(a);
  const char16_t* y = static_cast<const char16_t*>(b);
  while (*x != 0 && *x == *y) {
    ++x;
    ++y;
  }
  return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

template <typename Ch>
bool IsPieceBreak(Ch c, bool commas_allowed) {
  const uint32_t u = static_cast<std::make_unsigned_t<Ch>>(c);
  switch (u) {
    case 0x00: case 0x0A: case 0x0C: case 0x0D:
      return true;
    case 0x2C:
      return !commas_allowed;
    case 0x0B: case 0x2028: case 0x2029:
      return sizeof(Ch) == 2;
    default:
      return false;
  }
}

template <typename Ch>
bool IsLineBreak(Ch c) {
  // Every piece break except the comma; used to skip the rest of a comment line whatever the comma
  // setting.
  return c != static_cast<Ch>(',') && IsPieceBreak(c, false);
}

template <typename Ch>
bool IsTrimmed(Ch c) {
  return static_cast<std::make_unsigned_t<Ch>>(c) <= 0x20;
}

// Line ends up to the first NUL: CR LF, a lone CR and a lone LF each count once.
template <typename Ch>
int32_t CountLineEnds(const Ch* s) {
  int32_t n = 0;
  for (; *s != 0; ++s) {
    if (*s == '\r') {
      ++n;
      // The LF of a CR LF pair is skipped, so "A\r\nB" counts one line end.
      if (s[1] == '\n') ++s;
    } else if (*s == '\n') {
      ++n;
    }
  }
  return n;
}

}  // namespace

// Folding is on when the list is not case-sensitive. The list starts as 8-bit until a load finds a
// byte-order mark.
TReadFileTree::TReadFileTree(bool aCase_sensitive) : force_upper_case(!aCase_sensitive) {
  // Compare and prefix are bound to this object, so they read using_Unicode at each call.
  SetCompareFunction(BindMember<&TReadFileTree::CompareEntries>(this));
  SetKeyPrefix(BindMember<&TReadFileTree::KeyPrefix>(this));
  SetEncodingFunctions(false);
}

void TReadFileTree::SetProcessName(const char16_t* name) {
  // The whole fixed buffer is zeroed before the name is copied in, with the copy bounded by
  // kHundredWideChars.
  std::memset(name_of_process, 0, sizeof name_of_process);
  zv_u16lcpy(name_of_process, name, kHundredWideChars);
}

int32_t TReadFileTree::CompareEntries(void* a, void* b) {
  // a and b point at entries whose first field is the text pointer.
  const void* x = *static_cast<const void* const*>(a);
  const void* y = *static_cast<const void* const*>(b);
  return using_Unicode ? CompareWide(x, y) : CompareAnsi(x, y);
}

// The first 8 bytes or 4 UTF-16 units, big-endian, zero after the end: ordered as the texts
// are wherever two of them differ.
uint64_t TReadFileTree::KeyPrefix(void* entry) {
  uint64_t prefix = 0;
  int shift = 64;
  if (using_Unicode) {
    const char16_t* p = *static_cast<const char16_t* const*>(entry);
    // For example, u"GO" gives 0x0047004F00000000; a longer text keeps only its first four units.
    for (; shift > 0 && *p != 0; ++p) prefix |= uint64_t{*p} << (shift -= 16);
  } else {
    const unsigned char* p = *static_cast<const unsigned char* const*>(entry);
    for (; shift > 0 && *p != 0; ++p) prefix |= uint64_t{*p} << (shift -= 8);
  }
  return prefix;
}

void TReadFileTree::SetEncodingFunctions(bool unicode) { using_Unicode = unicode; }

// Copies n units in the list's current encoding, so the encoding must be set before any entry is
// made; LoadFromBytes sets it before seeding.
const void* TReadFileTree::NewText(const void* s, size_t n) {
  if (using_Unicode) return arena_.CopyText(static_cast<const char16_t*>(s), n);
  return arena_.CopyText(static_cast<const char*>(s), n);
}

bool TReadFileTree::IsSeedText(const void* text) const {
  if (text == nullptr) return false;
  if (using_Unicode) return U16View(static_cast<const char16_t*>(text)).find(u"_8z") != std::u16string_view::npos;
  return std::strstr(static_cast<const char*>(text), "_8z") != nullptr;
}

bool TReadFileTree::IsASeed(void* entry) {
  return entry != nullptr && IsSeedText(*static_cast<const void* const*>(entry));
}

void TReadFileTree::TellTotalLines(int32_t n) {
  // The callee gets its own copy, so it cannot rewrite the list's name.
  hundredwidechar name;
  std::memcpy(name, name_of_process, sizeof name);
  fSetNLinesProc(n, name);
}

// The arena is reset last, since the index, the queue and the tree all hold pointers into it.
void TReadFileTree::Clear() {
  lines = 0;
  cancelled = false;
  This_list_has_data = false;
  index_.Clear();
  unsettled_.clear();
  TGeneral_Tree::Clear();
  arena_.Reset();
}

uint64_t TReadFileTree::HashText(const void* text) const {
  return using_Unicode ? detail::HashTerminated(static_cast<const char16_t*>(text))
                       : detail::HashTerminated(static_cast<const char*>(text));
}

bool TReadFileTree::SameText(const void* a, const void* b) const {
  return (using_Unicode ? CompareWide(a, b) : CompareAnsi(a, b)) == 0;
}

void* TReadFileTree::FindEntry(const void* text) {
  // Runs the host's message pump on every look-up; a null text or an empty index answers null
  // straight after.
  MyYieldProcess();
  if (text == nullptr || index_.Size() == 0) return nullptr;
  return index_.Find(HashText(text), [&](void* entry) {
    return SameText(*static_cast<const void* const*>(entry), text);
  });
}

void TReadFileTree::ReserveEntries(int32_t lines_in_file) {
  // A line holds at most one entry unless commas split it: room for one entry a line spares
  // the index its growth, up to a bound that a file of empty lines cannot push further.
  constexpr int32_t kMostReserved = 1 << 18;
  // For example, 1,000,000 lines reserve 262,144 more slots, and a negative count reserves none.
  const size_t lines = static_cast<size_t>(std::clamp(lines_in_file, 0, kMostReserved));
  index_.Reserve(index_.Size() + lines);
  unsettled_.reserve(unsettled_.size() + lines);
}

uint64_t TReadFileTree::TextHash(const void* s, size_t n) const {
  return using_Unicode ? detail::HashUnits(static_cast<const char16_t*>(s), n)
                       : detail::HashUnits(static_cast<const char*>(s), n);
}

bool TReadFileTree::AddIndexed(void* entry) {
  return AddIndexed(entry, HashText(*static_cast<const void* const*>(entry)));
}

bool TReadFileTree::AddIndexed(void* entry, uint64_t text_hash) {
  const void* text = *static_cast<const void* const*>(entry);
  // FindOrInsert returns the entry already holding the same text, or null after inserting this
  // one. Only a new entry is queued, and the index answers look-ups before the tree is settled.
  const void* stored = index_.FindOrInsert(text_hash, entry, [&](void* other) {
    return SameText(*static_cast<const void* const*>(other), text);
  });
  if (stored != nullptr) return false;
  unsettled_.push_back(entry);
  return true;
}

void TReadFileTree::SettleEntries() {
  // All queued entries go to the tree in one call; the queue is then emptied, so a repeated call
  // adds nothing.
  if (unsettled_.empty()) return;
  AddMany(unsettled_.data(), unsettled_.size());
  unsettled_.clear();
}

const void* TReadFileTree::SearchKeyFor(const void* word, bool word_is_utf16, std::string& ansi_holder,
                                        std::u16string& wide_holder) const {
  // No conversion is needed when the word is already in the list's encoding. Otherwise it is
  // converted with the system ANSI code page into a holder that the caller keeps alive.
  if (word_is_utf16 == using_Unicode) return word;
  const uint32_t code_page = platform::SystemAnsiCodePage();
  if (word_is_utf16) {
    ansi_holder = platform::UnicodeToAnsi(U16View(static_cast<const char16_t*>(word)), code_page);
    return ansi_holder.c_str();
  }
  wide_holder = platform::AnsiToUnicode(static_cast<const char*>(word), code_page);
  return wide_holder.c_str();
}

bool TReadFileTree::LoadFromFile(TAnnounceNumberAndMessageProc aSetNLinesProc,
                                 TShowSomeProgressProc aProgressProc, uint32_t anLCID, bool aForceUpperCase,
                                 const UnicodeString& Filename) {
  // Folders, FIFOs and devices count as missing: reading one could block or never end.
  if (!platform::IsRegularFile(Filename)) return false;
  fLCID = anLCID;
  // The code page comes from the load's locale, falling back to the system's when that gives 0.
  fCodepage = static_cast<int32_t>(platform::DefaultAnsiCodePage(platform::ResolveLcid(anLCID)));
  if (fCodepage == 0) fCodepage = static_cast<int32_t>(platform::SystemAnsiCodePage());
  force_upper_case = aForceUpperCase;
  fSetNLinesProc = aSetNLinesProc;
  fProgressProc = aProgressProc;
  // The list is cleared only once the file is known to be regular, so a missing file returns false
  // with the list untouched.
  Clear();
  std::string bytes;
  // A file that passed the check but cannot be read throws rather than returning false.
  if (!platform::ReadRegularFile(Filename, kMaxListFileBytes, bytes))
    throw Exception(u"Cannot open file \"" + Filename + u"\"");
  return LoadFromBytes(std::move(bytes));
}

// Unlike LoadFromFile, this neither clears the list nor changes force_upper_case; a stream of
// fewer than two bytes answers false.
bool TReadFileTree::LoadFromStream(platform::TStream& stream) {
  lines = 0;
  stream.SetPosition(0);
  const int64_t size = stream.Size();
  if (size < 2) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  stream.ReadBuffer(bytes.data(), size);
  return LoadFromBytes(std::move(bytes));
}

bool TReadFileTree::LoadFromBytes(std::string bytes) {
  lines = 0;
  // Too short to hold a byte-order mark: the answer is false and nothing is seeded.
  if (bytes.size() < 2) return false;
  const auto b0 = static_cast<uint8_t>(bytes[0]);
  const auto b1 = static_cast<uint8_t>(bytes[1]);
  const bool little = b0 == 0xFF && b1 == 0xFE;
  const bool big = b0 == 0xFE && b1 == 0xFF;
  // FF FE selects little-endian UTF-16 and FE FF big-endian. Anything else is 8-bit text, whose
  // first two bytes are parsed as text.
  SetEncodingFunctions(little || big);
  // Seeds are made in the encoding just chosen, before any piece of the file.
  Seed_Tree();
  SettleEntries();  // apart from the file's entries, which may then need no sort
  if (using_Unicode) {
    // An odd last byte is no whole code unit and is dropped; the copy ends in a NUL.
    const size_t units = (bytes.size() - 2) / 2;
    std::u16string text(units, u'\0');
    std::memcpy(text.data(), bytes.data() + 2, units * 2);
    // The raw bytes are freed before parsing, so only the converted copy is held.
    std::string().swap(bytes);
    if (big)
      for (char16_t& c : text) c = static_cast<char16_t>((c << 8) | (c >> 8));
    const int32_t line_ends = CountLineEnds(text.c_str());
    // The first estimate is line ends plus one ("A\r\nB" gives 2). It is replaced at the end by
    // the number of pieces actually counted.
    TellTotalLines(line_ends + 1);
    ReserveEntries(line_ends + 1);
    ParseText(text.data(), units);
  } else {
    // std::string keeps a NUL after its last byte, so the text is always terminated.
    const int32_t line_ends = CountLineEnds(bytes.c_str());
    TellTotalLines(line_ends + 1);
    ReserveEntries(line_ends + 1);
    ParseText(bytes.data(), bytes.size());
  }
  SettleEntries();
  TellTotalLines(lines);
  // Answers true whenever the text was parsed, even if it held no entries or the load was
  // cancelled.
  return true;
}

template <typename Ch>
void TReadFileTree::ParseText(Ch* text, size_t n) {
  // Folding is applied to the whole text in place before any piece is cut, so every stored entry
  // is upper case.
  if (force_upper_case) {
    const uint32_t lcid = platform::ResolveLcid(fLCID);
    if constexpr (sizeof(Ch) == 2) {
      platform::UpperCaseInPlace(text, zv_u16len(text), lcid);
    } else {
      // Left as it is when the code page would change its length.
      platform::UpperCaseAnsiInPlace(text, std::strlen(text), static_cast<uint32_t>(fCodepage), lcid);
    }
  }
  lines = 0;
  Ch* p = text;
  Ch* const end = text + n;
  // The loop stops at the end, at a NUL, or once cancelled is set; entries read so far stay in the
  // list.
  while (p < end && *p != 0 && !cancelled) {
    MyYieldProcess();
    Ch* e = p;
    while (!IsPieceBreak(*e, allow_strings_with_commas)) ++e;
    // Progress is reported when the count of accepted pieces is a multiple of 256 and the piece
    // was not ended by a comma. It may fire several times while the count stays on such a value,
    // e.g. for every piece while it is 0.
    if (*e != static_cast<Ch>(',') && (lines & 0xFF) == 0) fProgressProc(lines);
    Ch* b = p;
    Ch* f = e;
    while (b < f && IsTrimmed(*b)) ++b;
    while (f > b && IsTrimmed(f[-1])) --f;
    if (b < f) {
      // A piece starting with ';' is a comment: the scan skips to the line end, so commas after it
      // split off no further pieces.
      if (*b == static_cast<Ch>(';')) {
        while (!IsLineBreak(*e)) ++e;
      } else {
        bool counted;
        if constexpr (sizeof(Ch) == 2) {
          counted = FormatIsOKW(std::u16string_view(b, static_cast<size_t>(f - b)));
        } else {
          counted = FormatIsOKA(std::string_view(b, static_cast<size_t>(f - b)));
        }
        // lines counts accepted pieces, not lines of the file.
        if (counted) ++lines;
      }
    }
    p = e;
    if (*p != 0) {
      const Ch c = *p++;
      // CR LF is consumed as one break, so the LF is not scanned as a second, empty piece.
      if (c == static_cast<Ch>('\r') && *p == static_cast<Ch>('\n')) ++p;
    }
  }
}

// Both encodings are instantiated here because LoadFromBytes calls ParseText with each.
template void TReadFileTree::ParseText<char>(char*, size_t);
template void TReadFileTree::ParseText<char16_t>(char16_t*, size_t);

}  // namespace zv
