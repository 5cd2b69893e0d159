#include "runtime/definitions/logging.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "runtime/definitions/tools_and_lists.h"

namespace zv {

bool keeping_log = false;

namespace {

// Process-wide log state. Created on first use and never destroyed, so that the closing
// lines written while the library unloads find it whatever order files are finalised in.
struct LogState {
  bool busy = false;
  UnicodeString file_name;
  std::vector<UnicodeString> pending;
};

LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

// Appends UTF-16 code units to `path`, creating it with the byte-order mark first.
// Answers false on any failure.
bool AppendUnits(const UnicodeString& path, std::u16string_view units) {
  std::string name = Utf16ToUtf8(path);
  std::FILE* f = std::fopen(name.c_str(), "ab");
  if (f == nullptr) return false;
  bool ok = true;
  if (std::ftell(f) == 0) {
    static const unsigned char kBom[2] = {0xFF, 0xFE};
    ok = std::fwrite(kBom, 1, 2, f) == 2;
  }
  if (ok && !units.empty()) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
      bytes.push_back(static_cast<char>(u & 0xFF));
      bytes.push_back(static_cast<char>(u >> 8));
    }
    ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

// Log-line abbreviations of the tools; null for those without one.
constexpr const char16_t* kToolAbbreviations[kToolTypeCount] = {
    u"TY",   u"LS",  u"SA", u"SY", u"ZV7", nullptr, u"TC", u"BR", u"RES", u"LANG", nullptr,
    u"VIEW", nullptr, u"CP", u"MP", u"FU", u"API", u"FV", u"CC", nullptr, u"WB", nullptr,
};

}  // namespace

UnicodeString ToolLogPrefix(tool_type tool) {
  const char16_t* abbreviation = tool < kToolTypeCount ? kToolAbbreviations[tool] : nullptr;
  if (abbreviation == nullptr) return u"(?" u"?)";  // split so it is not read as a trigraph
  return u"(" + UnicodeString(abbreviation) + u"): ";
}

void SetLogFilename(const UnicodeString& name) { State().file_name = name; }

UnicodeString GetLogFilename() { return State().file_name; }

void AddToLogFile(const UnicodeString& text, bool newline) {
  LogState& s = State();
  if (!keeping_log || s.file_name.empty()) return;
  if (s.busy) {
    s.pending.push_back(text);
    return;
  }
  s.busy = true;
  try {
    UnicodeString out;
    if (!s.pending.empty()) {
      for (const UnicodeString& line : s.pending) {
        out += line;
        out += u"\r\n";
      }
      out += u"\r\n";
      s.pending.clear();
    }
    out += ToolLogPrefix(current_tool_var);
    out += text;
    if (newline) out += u"\r\n";
    if (!AppendUnits(s.file_name, out)) keeping_log = false;
  } catch (...) {
    keeping_log = false;
  }
  s.busy = false;
}

void StartNewLogSection() {
  AddToLogFile(u"**********", true);
  std::time_t now = std::time(nullptr);
  char stamp[64] = {0};
  std::tm tm_now{};
  localtime_r(&now, &tm_now);
  std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &tm_now);
  AddToLogFile(u"LOG STARTED at " + Utf8ToUtf16(stamp), true);
}

void ClearLogFile() {
  try {
    LogState& s = State();
    if (s.file_name.empty()) return;
    std::string name = Utf16ToUtf8(s.file_name);
    if (std::remove(name.c_str()) != 0) return;
    StartNewLogSection();
  } catch (...) {
  }
}

}  // namespace zv

namespace zv::detail {

void CloseLog() {
  LogState& s = State();
  if (!s.pending.empty() && !s.busy) {
    // Written as an entry of its own: the pending lines, then the prefix and an empty text.
    AddToLogFile(UnicodeString(), false);
  }
  s.pending.clear();
  s.pending.shrink_to_fit();
  s.file_name.clear();
}

}  // namespace zv::detail
