/*
 * Finds the running executable through the /proc/self/exe link and splits its path into folder and
 * file name.
 */
#include "runtime/core/running_program.h"

#include <filesystem>
#include <system_error>

#include "platform/utf16.h"

namespace zv::detail {
namespace {

std::filesystem::path RunningProgramPath() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Any failure reading the link gives an empty path, which both callers turn into empty text.
  return ec ? std::filesystem::path() : p;
}

}  // namespace

UnicodeString RunningProgramFolder() {
  std::filesystem::path p = RunningProgramPath();
  if (p.empty()) return UnicodeString();
  UnicodeString folder = Utf8ToUtf16(p.parent_path().string());
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  return folder;
}

UnicodeString RunningProgramFileName() {
  return Utf8ToUtf16(RunningProgramPath().filename().string());
}

}  // namespace zv::detail
