/*
 * The folder's name joins the tag with the running test's name, so a ScratchFolder is built while
 * a test runs, and files inside it are addressed by plain name.
 */
#pragma once
// A fresh folder under the system's temporary folder for one test, removed afterwards, and
// the bytes a UTF-16 little-endian file holds for a text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/types.h"
#include "platform/utf16.h"

namespace zv::testing_support {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag)
      : dir_(std::filesystem::temp_directory_path() /
             ("zv_" + tag + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Removing first clears leftovers from an earlier run with the same tag and test name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ScratchFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Copying is deleted because each copy's destructor would remove the same folder.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  UnicodeString Name(const std::string& name) const { return Utf8ToUtf16((dir_ / name).string()); }

  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path dir_;
};

inline std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    // Low byte first, so u'é' (0x00E9) becomes E9 then 00; surrogate pairs are written one unit at
    // a time.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

}  // namespace zv::testing_support
