#pragma once
// Private files in shared folders: a new file whose name nobody can predict or plant in
// advance, written completely before it appears under that name; and a scratch file without
// a name, for data that spills out of memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

// Writes bytes to a new file in folder (which ends in "/"), named prefix + six random
// characters + suffix and readable by its owner only. The bytes go to a private temporary
// (mkstemp) that is flushed and then renamed to the final name without replacing anything
// there; a name already taken is never reused. Answers the final name; raises zv::Exception
// naming the folder and the system's reason on failure (nothing is left behind).
ZV_EXPORT UnicodeString WriteNewPrivateFile(const UnicodeString& folder, std::u16string_view prefix,
                                            std::u16string_view suffix, std::string_view bytes);

// A file for data that does not fit in memory, in folder (which ends in "/"). It never has a
// name anyone can open (or loses it at once, where the file system cannot make a file
// without one), so nothing is left behind however the program ends, even when it is killed.
// Written at the end, read anywhere. Failures raise zv::Exception: "Cannot write a temporary
// file in FOLDER: " and the system's reason ("No space left on device"). One owner.
class ScratchFile {
 public:
  explicit ScratchFile(const UnicodeString& folder);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Writes all of bytes after what is there, or raises.
  void Append(std::string_view bytes);
  // Reads size bytes from offset (which with size lies within Size()), or raises.
  void Read(uint64_t offset, char* out, size_t size) const;
  uint64_t Size() const { return size_; }

 private:
  std::string folder_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace zv::platform
