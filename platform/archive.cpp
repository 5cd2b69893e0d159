#include "platform/archive.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

[[noreturn]] void Fail(const UnicodeString& path, const std::string& what,
                       const std::string& reason) {
  throw Exception(what + " " + Utf16ToUtf8(path) + ": " + reason);
}

}  // namespace

struct ZipArchive::Handle {
  zip_t* zip = nullptr;
  ~Handle() {
    if (zip) zip_discard(zip);
  }
};

ZipArchive::ZipArchive(const UnicodeString& path) : path_(path), handle_(new Handle) {
  const std::string name = Utf16ToUtf8(path);
  if (!IsRegularFile(path)) {
    Fail(path, "Cannot open archive", FileExists(path) || DirectoryExists(path)
                                          ? "not a regular file"
                                          : "no such file");
  }
  int code = 0;
  handle_->zip = zip_open(name.c_str(), ZIP_RDONLY, &code);
  if (!handle_->zip) Fail(path, "Cannot open archive", ZipErrorText(code));

  int comment_len = 0;
  if (const char* c = zip_get_archive_comment(handle_->zip, &comment_len, ZIP_FL_ENC_RAW))
    comment_.assign(c, static_cast<size_t>(comment_len > 0 ? comment_len : 0));

  const zip_int64_t n = zip_get_num_entries(handle_->zip, 0);
  if (n < 0) Fail(path, "Cannot open archive", "damaged directory");
  entries_.reserve(static_cast<size_t>(std::min<zip_int64_t>(n, 1 << 16)));
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(handle_->zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      Fail(path, "Damaged archive", zip_strerror(handle_->zip));
    ArchiveEntry e;
    if (st.valid & ZIP_STAT_NAME) e.name = Utf8ToUtf16(st.name);
    if (st.valid & ZIP_STAT_MTIME) e.date = UnixTimeToDateTime(st.mtime);
    if (st.valid & ZIP_STAT_SIZE) e.size = static_cast<int64_t>(st.size);
    if (st.valid & ZIP_STAT_COMP_SIZE) e.compressed_size = static_cast<int64_t>(st.comp_size);
    const bool folder = !e.name.empty() && e.name.back() == u'/';
    e.attr = folder ? faDirectory : faArchive;
    zip_uint8_t opsys = 0;
    zip_uint32_t external = 0;
    if (zip_file_get_external_attributes(handle_->zip, static_cast<zip_uint64_t>(i), 0, &opsys,
                                         &external) == 0) {
      if (opsys == ZIP_OPSYS_DOS || opsys == ZIP_OPSYS_WINDOWS_NTFS) {
        e.attr |= static_cast<int32_t>(external & (faReadOnly | faHidden | faSysFile));
      } else if (opsys == ZIP_OPSYS_UNIX && ((external >> 16) & 0222) == 0 && !folder &&
                 (external >> 16) != 0) {
        e.attr |= faReadOnly;
      }
    }
    entries_.push_back(std::move(e));
  }
}

ZipArchive::~ZipArchive() = default;

const ArchiveEntry& ZipArchive::Entry(int index) const {
  if (index < 0 || index >= Count())
    throw Exception("Archive entry index out of bounds (" + std::to_string(index) + ")");
  return entries_[static_cast<size_t>(index)];
}

std::string ZipArchive::Extract(int index, uint64_t max_bytes) const {
  const ArchiveEntry& e = Entry(index);
  zip_file_t* f = zip_fopen_index(handle_->zip, static_cast<zip_uint64_t>(index), 0);
  if (!f) Fail(path_, "Cannot extract " + Utf16ToUtf8(e.name) + " from", zip_strerror(handle_->zip));
  std::string out;
  // Reserve no more than the cap, whatever the entry declares.
  out.reserve(static_cast<size_t>(std::min<uint64_t>(
      e.size > 0 ? static_cast<uint64_t>(e.size) : 0, std::min<uint64_t>(max_bytes, 64u << 20))));
  char buf[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(f, buf, sizeof buf);
    if (got < 0) {
      const std::string reason = zip_error_strerror(zip_file_get_error(f));
      zip_fclose(f);
      Fail(path_, "Cannot extract " + Utf16ToUtf8(e.name) + " from", reason);
    }
    if (got == 0) break;
    if (out.size() + static_cast<uint64_t>(got) > max_bytes) {
      zip_fclose(f);
      Fail(path_, "Cannot extract " + Utf16ToUtf8(e.name) + " from",
           "entry larger than " + std::to_string(max_bytes) + " bytes");
    }
    out.append(buf, static_cast<size_t>(got));
  }
  zip_fclose(f);
  return out;
}

void WriteZipArchive(const UnicodeString& path,
                     const std::vector<std::pair<UnicodeString, std::string>>& entries,
                     std::string_view comment) {
  // The file a symbolic link names gets the archive; a FIFO or folder is refused.
  const std::string target = Utf16ToUtf8(WholeFileTarget(path));
  if (entries.empty()) {
    // libzip removes an archive without entries on close: write the end record alone.
    const size_t n = std::min<size_t>(comment.size(), 65535);
    std::string eocd("PK\x05\x06", 4);
    eocd.append(16, '\0');
    eocd.push_back(static_cast<char>(n & 0xFF));
    eocd.push_back(static_cast<char>(n >> 8));
    eocd.append(comment.substr(0, n));
    TSafeFileStream out(path);
    out.WriteBuffer(eocd.data(), static_cast<int64_t>(eocd.size()));
    out.Commit();
    return;
  }
  const std::string temp = target + ".zv-tmp";
  ::unlink(temp.c_str());
  int code = 0;
  zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) Fail(path, "Cannot create archive", ZipErrorText(code));
  auto fail = [&](const std::string& reason) {
    zip_discard(zip);
    ::unlink(temp.c_str());
    Fail(path, "Cannot create archive", reason);
  };
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!src) fail(zip_strerror(zip));
    if (zip_file_add(zip, Utf16ToUtf8(name).c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(src);
      fail(zip_strerror(zip));
    }
  }
  if (zip_close(zip) != 0) fail(zip_strerror(zip));
  if (!comment.empty()) {
    // libzip takes only UTF-8 comments; batch archives carry 8-bit ones, so the comment is
    // put into the end record directly (it is the last 22 bytes of an archive without one).
    std::string bytes;
    if (!ReadRegularFile(Utf8ToUtf16(temp), uint64_t{1} << 32, bytes) || bytes.size() < 22 ||
        bytes.compare(bytes.size() - 22, 4, "PK\x05\x06", 4) != 0) {
      ::unlink(temp.c_str());
      Fail(path, "Cannot create archive", "cannot add the comment");
    }
    const size_t n = std::min<size_t>(comment.size(), 65535);
    bytes[bytes.size() - 2] = static_cast<char>(n & 0xFF);
    bytes[bytes.size() - 1] = static_cast<char>(n >> 8);
    bytes.append(comment.substr(0, n));
    ::unlink(temp.c_str());
    TSafeFileStream out(path);
    out.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    out.Commit();
    return;
  }
  // As every whole-file write: the old file's permissions, and on disk before the rename.
  struct stat st;
  const mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && (mode == 0 || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    Fail(path, "Cannot create archive", synced ? "rename failed" : "cannot flush the archive");
  }
}

}  // namespace zv::platform
