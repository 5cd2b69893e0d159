/*
 * Formats each message a zv command writes to stderr and keeps the run's error state. Print builds
 * one "zv COMMAND: NAME: text" line. ReportError also sets a flag that FinalStatus turns into
 * status 2, while ReportNote leaves that flag alone. InputProblem tests a path with stat and open,
 * and IsBinary looks for a NUL in a first block.
 */
#include "tools/zv/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tools/zv/progress.h"

namespace zv::tool {
namespace {

// A function-local static, so the name exists before any report and stays empty until
// SetCommandName runs.
std::string& Name() {
  static std::string name;
  return name;
}

std::atomic<bool> g_error{false};  // set from any thread that reports

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Sequence(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  uint32_t cp;
  // Lead bytes C0, C1 and F5 to FF reach the final else and give 0, since C0 and C1 could only
  // start overlong two-byte forms.
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the string is malformed.
  if (s.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Example: C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9 and n = 2.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

void Hex(std::string& out, unsigned char c) {
  static const char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

void Print(std::string_view name, std::string_view text) {
  // Flushing stdout first puts the message after output already written when both reach one
  // terminal.
  std::fflush(stdout);
  ClearProgressLine();
  // Before SetCommandName the prefix is just "zv: ".
  std::string line = Name().empty() ? "zv: " : "zv " + Name() + ": ";
  if (!name.empty()) line += DisplayName(name) + ": ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void SetCommandName(std::string name) { Name() = std::move(name); }
const std::string& CommandName() { return Name(); }

void ReportError(std::string_view name, std::string_view reason) {
  Print(name, reason);
  g_error = true;
}

void ReportError(std::string_view message) { ReportError({}, message); }

void ReportNote(std::string_view name, std::string_view note) { Print(name, note); }

bool ErrorReported() { return g_error; }

int FinalStatus(int command_status) { return g_error ? kExitError : command_status; }

std::string DisplayName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const size_t n = Utf8Sequence(name, i);
    // The UTF-8 check comes first, so a lone byte such as 0xFF becomes "\xff", and only one-byte
    // characters reach the control tests: "a\nb" becomes "a\\nb".
    if (n == 0) {
      Hex(out, c);
      ++i;
    } else if (c == '\n') {
      out += "\\n", ++i;
    } else if (c == '\r') {
      out += "\\r", ++i;
    } else if (c == '\t') {
      out += "\\t", ++i;
    } else if (c < 0x20 || c == 0x7F) {
      Hex(out, c);
      ++i;
    } else {
      out.append(name.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string ReasonOf(const std::exception& e) {
  std::string why = e.what();
  static constexpr std::string_view kPrefix = "cannot read: ";
  // rfind from position 0 matches only at the start: "cannot read: Permission denied" gives
  // "Permission denied".
  if (why.rfind(kPrefix, 0) == 0) why.erase(0, kPrefix.size());
  return why;
}

std::string InputProblem(const std::string& path, int64_t max_bytes) {
  if (path == "-") return {};
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  // The limit is shown in whole MB by shifting, so a max_bytes of 100 << 20 reads "larger than 100
  // MB".
  if (max_bytes >= 0 && st.st_size > max_bytes)
    return "larger than " + std::to_string(max_bytes >> 20) + " MB, more than a file of this kind may hold";
  // Actually opening the file tests read permission, which stat does not; the descriptor is closed
  // at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

bool IsBinary(CorpusEncoding encoding, const CorpusBlock& first_block) {
  // UTF-16 and DOCX inputs are never called binary; otherwise only the block's own range
  // [own_from, own_to) is scanned.
  if (encoding == CorpusEncoding::kUtf16LE || encoding == CorpusEncoding::kUtf16BE ||
      encoding == CorpusEncoding::kDocx)
    return false;
  for (int32_t i = first_block.own_from; i < first_block.own_to; ++i)
    if (first_block.text[i] == 0) return true;
  return false;
}

void CheckInput(const std::string& path) {
  if (std::string why = InputProblem(path); !why.empty()) throw std::runtime_error(why);
}

}  // namespace zv::tool
