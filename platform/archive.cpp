/*
 * Reads and writes zip archives through libzip. ZipArchive opens the file once, keeps its comment
 * and lists every entry's name, sizes and attributes, dating it from the raw DOS stamps that
 * CentralDosStamps reads from the central directory with pread, or from libzip's time when those
 * cannot be read. Extract and ExtractHead read one entry's data under a byte limit.
 * WriteZipArchive builds the archive in a temporary file and renames it over the target, or writes
 * through TSafeFileStream when there are no entries or there is a comment.
 */
#include "platform/archive.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/formatting.h"
#include "platform/streams.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {

// Turns a libzip error code into its message, releasing the error record the lookup needs.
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

// Little-endian read of 1 to 4 bytes: for bytes 00 01 read with bytes 2, the loop builds 0x0100,
// that is 256.
uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

uint64_t Le64(const unsigned char* p) {
  return uint64_t{Le(p, 4)} | (uint64_t{Le(p + 4, 4)} << 32);
}

// Loops on short reads; false on an error or when the file ends before count bytes, since pread
// then returns 0.
bool ReadAt(int fd, uint64_t offset, size_t count, std::string& out) {
  out.resize(count);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, out.data() + done, count - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The DOS date and time of every central directory record, in archive order. libzip answers
// only a time already normalised by mktime, in which an impossible stamp (month 0, day 0,
// hour 25) has become some other real date; the raw stamps tell the two apart. Empty when
// the directory cannot be found or does not hold `expected` records.
std::vector<std::pair<uint16_t, uint16_t>> CentralDosStamps(const std::string& path, uint64_t expected) {
  std::vector<std::pair<uint16_t, uint16_t>> stamps;
  // O_NONBLOCK keeps open from waiting when the path names a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return stamps;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st;
  // 22 bytes is the smallest end record, so a shorter file has no directory to read.
  if (::fstat(fd, &st) != 0 || st.st_size < 22) return stamps;
  const auto size = static_cast<uint64_t>(st.st_size);
  // The end record is 22 bytes plus a comment of at most 65535, so it lies within the last 65557
  // bytes.
  const uint64_t tail_size = std::min<uint64_t>(size, 22 + 65535);
  std::string tail;
  if (!ReadAt(fd, size - tail_size, static_cast<size_t>(tail_size), tail)) return stamps;
  const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
  // The end record whose comment runs exactly to the end of the file.
  size_t eocd = std::string::npos;
  // Scans backwards from tail.size() - 22, the last place a record fits, down to 0, so the match
  // nearest the end wins.
  for (size_t i = tail.size() - 22 + 1; i-- > 0;) {
    // Offset 20 holds the comment length: a 100-byte tail with a signature at 70 matches only with
    // a comment length of 8.
    if (Le(t + i, 4) == 0x06054b50 && i + 22 + Le(t + i + 20, 2) == tail.size()) {
      eocd = i;
      break;
    }
  }
  if (eocd == std::string::npos) return stamps;
  uint64_t end_of_directory = size - tail_size + eocd;
  // Offset 12 of the end record holds the directory size.
  uint64_t cd_size = Le(t + eocd + 12, 4);
  // The 20-byte zip64 locator sits right before the end record; its offset 8 holds the position of
  // the zip64 end record, whose offset 40 holds the 64-bit directory size.
  if (eocd >= 20 && Le(t + eocd - 20, 4) == 0x07064b50) {
    // Zip64: the locator just before the end record points at the zip64 end record.
    const uint64_t record = Le64(t + eocd - 20 + 8);
    std::string z;
    if (record > size || !ReadAt(fd, record, 56, z)) return stamps;
    const auto* zr = reinterpret_cast<const unsigned char*>(z.data());
    if (Le(zr, 4) != 0x06064b50) return stamps;
    cd_size = Le64(zr + 40);
    end_of_directory = record;
  }
  // The directory ends where the end record begins (so data put before the archive, as in
  // self-extracting files, does not matter).
  if (cd_size > end_of_directory || cd_size > (uint64_t{1} << 31)) return stamps;
  std::string cd;
  if (!ReadAt(fd, end_of_directory - cd_size, static_cast<size_t>(cd_size), cd)) return stamps;
  const auto* c = reinterpret_cast<const unsigned char*>(cd.data());
  size_t at = 0;
  // Every record is at least 46 bytes, so the reservation never exceeds what the directory can
  // hold, whatever expected says.
  stamps.reserve(static_cast<size_t>(std::min<uint64_t>(expected, cd_size / 46 + 1)));
  while (stamps.size() < expected) {
    // 46 bytes is the fixed part of a central record; a short or unsigned record voids all stamps,
    // not just the rest.
    if (cd.size() - at < 46 || Le(c + at, 4) != 0x02014b50) return {};
    // Offset 14 holds the date and 12 the time; each pair is stored date first.
    stamps.emplace_back(static_cast<uint16_t>(Le(c + at + 14, 2)), static_cast<uint16_t>(Le(c + at + 12, 2)));
    // The name, extra field and comment lengths at 28, 30 and 32 are added: name 10, extra 0 and
    // comment 0 give 56 bytes.
    const uint64_t record = uint64_t{46} + Le(c + at + 28, 2) + Le(c + at + 30, 2) + Le(c + at + 32, 2);
    if (cd.size() - at < record) return {};
    at += static_cast<size_t>(record);
  }
  return stamps;
}

// A DOS stamp as TDateTime; 1 Jan 1970 when it is no real date and time.
double DosStampToDateTime(uint16_t date, uint16_t time) {
  constexpr double kFallback = 25569.0;  // 1 Jan 1970
  // Years since 1980 sit in bits 9–15, the month in 5–8, the day in 0–4; hours in 11–15, minutes
  // in 5–10, halved seconds in 0–4. Date 0x5021 gives 2020, month 1, day 1.
  const int year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
  const int hour = time >> 11, minute = (time >> 5) & 63, second = (time & 31) * 2;
  TDateTime d = 0, t = 0;
  // Month 0, day 0 or hour 25 fail to encode and give the fallback, not a rolled-over date.
  if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, 0, t))
    return kFallback;
  return d + t;
}

}  // namespace

// Owns the libzip handle; zip_discard closes it without writing anything back.
struct ZipArchive::Handle {
  zip_t* zip = nullptr;
  ~Handle() {
    if (zip) zip_discard(zip);
  }
};

// The regular-file check comes first so a folder or missing file gets its own reason rather than
// libzip's.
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
  // ZIP_FL_ENC_RAW keeps the comment's bytes as stored, without conversion.
  if (const char* c = zip_get_archive_comment(handle_->zip, &comment_len, ZIP_FL_ENC_RAW))
    comment_.assign(c, static_cast<size_t>(comment_len > 0 ? comment_len : 0));

  const zip_int64_t n = zip_get_num_entries(handle_->zip, 0);
  if (n < 0) Fail(path, "Cannot open archive", "damaged directory");
  // Stamps line up with libzip's indices only when the directory holds exactly n records;
  // otherwise the list is empty and libzip's times are used below.
  const auto stamps = CentralDosStamps(name, static_cast<uint64_t>(n));
  // Capped at 65536 so a large declared count cannot force a huge allocation up front.
  entries_.reserve(static_cast<size_t>(std::min<zip_int64_t>(n, 1 << 16)));
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(handle_->zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      Fail(path, "Damaged archive", zip_strerror(handle_->zip));
    ArchiveEntry e;
    if (st.valid & ZIP_STAT_NAME) e.name = Utf8ToUtf16(st.name);
    if (!stamps.empty()) {
      e.date = DosStampToDateTime(stamps[static_cast<size_t>(i)].first, stamps[static_cast<size_t>(i)].second);
    } else if (st.valid & ZIP_STAT_MTIME) {
      // Without the raw stamp, a time before the first DOS year can only be an invalid one.
      e.date = UnixTimeToDateTime(st.mtime);
      if (e.date < 29221.0) e.date = 25569.0;  // before 1 Jan 1980: 1 Jan 1970
    }
    if (st.valid & ZIP_STAT_SIZE) e.size = static_cast<int64_t>(st.size);
    if (st.valid & ZIP_STAT_COMP_SIZE) e.compressed_size = static_cast<int64_t>(st.comp_size);
    // A name ending in a slash marks a folder.
    const bool folder = !e.name.empty() && e.name.back() == u'/';
    e.attr = folder ? faDirectory : faArchive;
    zip_uint8_t opsys = 0;
    zip_uint32_t external = 0;
    if (zip_file_get_external_attributes(handle_->zip, static_cast<zip_uint64_t>(i), 0, &opsys,
                                         &external) == 0) {
      // For DOS and NTFS hosts the external attributes hold DOS flags; only the bits of
      // faReadOnly, faHidden and faSysFile are kept.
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

// Exact comparison over every entry; the first of equal names wins, and -1 means none.
int ZipArchive::FindEntry(const UnicodeString& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Reads in 64 KiB pieces until libzip reports the end; the limit is checked before appending, so
// an entry of exactly max_bytes succeeds and one byte more throws.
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
      // The file is closed before Fail throws, since nothing else would close it.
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

// Reads at most max_bytes from the start without failing on a longer entry; the string is shrunk
// to what was read, so a 10-byte entry with max 4096 gives 10 bytes.
std::string ZipArchive::ExtractHead(int index, size_t max_bytes) const {
  const ArchiveEntry& e = Entry(index);
  zip_file_t* f = zip_fopen_index(handle_->zip, static_cast<zip_uint64_t>(index), 0);
  if (!f) Fail(path_, "Cannot extract " + Utf16ToUtf8(e.name) + " from", zip_strerror(handle_->zip));
  std::string out(max_bytes, '\0');
  size_t done = 0;
  while (done < max_bytes) {
    const zip_int64_t got = zip_fread(f, out.data() + done, max_bytes - done);
    if (got < 0) {
      const std::string reason = zip_error_strerror(zip_file_get_error(f));
      zip_fclose(f);
      Fail(path_, "Cannot extract " + Utf16ToUtf8(e.name) + " from", reason);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  zip_fclose(f);
  out.resize(done);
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
  // The temporary file sits beside the target so the final rename replaces it in one step.
  const std::string temp = target + ".zv-tmp";
  ::unlink(temp.c_str());
  int code = 0;
  zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) Fail(path, "Cannot create archive", ZipErrorText(code));
  // Drops the unfinished archive and its temporary file before throwing.
  auto fail = [&](const std::string& reason) {
    zip_discard(zip);
    ::unlink(temp.c_str());
    Fail(path, "Cannot create archive", reason);
  };
  for (const auto& [name, bytes] : entries) {
    // With freep 0 libzip does not take the bytes over; entries must outlive zip_close, which is
    // where the data is read.
    zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!src) fail(zip_strerror(zip));
    // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry.
    if (zip_file_add(zip, Utf16ToUtf8(name).c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // A source that was not added still belongs to the caller, so it is freed here.
      zip_source_free(src);
      fail(zip_strerror(zip));
    }
  }
  // zip_close is what writes the temporary file; the calls before it only queue entries.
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
    // The comment length fills the last two bytes of the comment-less end record: a 300-byte
    // comment writes 0x2C then 0x01.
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
  // Mode 0 when the target does not exist yet; the temporary file then keeps the mode it was
  // created with.
  const mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && (mode == 0 || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  // On any failure the temporary file is removed and the target left as it was.
  if (!synced || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    Fail(path, "Cannot create archive", synced ? "rename failed" : "cannot flush the archive");
  }
}

}  // namespace zv::platform
