#include "runtime/core/logging.h"

#include <string>
#include <vector>

#include "platform/busy_flag.h"
#include "platform/files.h"
#include "platform/formatting.h"
#include "platform/streams.h"
#include "runtime/core/logging_internal.h"
#include "runtime/core/tool_type.h"
#include "runtime/core/yield_hook.h"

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

// Appends UTF-16 code units (little-endian, the host's order) to `path`, creating it with
// the byte-order mark first. Raises zv::Exception on failure, and for a path that is not a
// regular file: a FIFO nobody reads would hold the writer for ever.
void AppendUtf16(const UnicodeString& path, std::u16string_view units) {
  const bool exists = platform::FileExists(path);
  platform::TFileStream file(path, exists ? platform::fmOpenWrite : platform::fmCreate);
  file.RequireRegular();
  if (exists) {
    file.Seek(0, platform::SeekOrigin::kEnd);
  } else {
    static const unsigned char kBom[2] = {0xFF, 0xFE};
    file.WriteBuffer(kBom, 2);
  }
  if (!units.empty()) {
    file.WriteBuffer(units.data(), static_cast<int64_t>(units.size() * sizeof(char16_t)));
  }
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
  UnicodeString prefix(u"(");
  prefix += abbreviation;
  prefix += u"): ";
  return prefix;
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
  platform::BusyFlag busy(s.busy);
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
    AppendUtf16(s.file_name, out);
  } catch (...) {
    // A broken log must not disturb the work again in this process.
    keeping_log = false;
    return;
  }
  // Still busy: whatever the hook logs waits for the next entry instead of interleaving.
  MyYieldProcess();
}

void StartNewLogSection() {
  AddToLogFile(u"**********", true);
  AddToLogFile(u"LOG STARTED at " + platform::FormatDateTime(u"ddddd tt", platform::Now()), true);
}

void ClearLogFile() {
  try {
    const UnicodeString name = State().file_name;
    if (name.empty() || !platform::FileExists(name)) return;
    if (!platform::DeleteFile(name)) return;
    StartNewLogSection();
  } catch (...) {
  }
}

void AddToFileOfChar(const UnicodeString& filename, const UnicodeString& text) {
  if (filename.empty()) return;
  AppendUtf16(filename, text);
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
