/*
 * Implements byte streams over POSIX file descriptors and over a heap block, plus a whole-file
 * writer that replaces its target in one step. TStream builds Size, ReadBuffer, WriteBuffer and
 * CopyFrom on the subclasses' Read, Write and Seek, and turns any short transfer into a
 * zv::Exception. TFileStream owns one descriptor and loops over read and write in chunks.
 * TMemoryStream keeps its data, size, capacity and position in step with each other.
 * TSafeFileStream resolves links with WholeFileTarget, writes to a temporary created beside the
 * target, and only Commit syncs it and renames it over the target; destroying it without Commit
 * unlinks the temporary.
 */
#include "platform/streams.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {

[[noreturn]] void ThrowReadError() { throw zv::Exception("Stream read error"); }
[[noreturn]] void ThrowWriteError() { throw zv::Exception("Stream write error"); }

// Builds the message as what, the quoted path and the strerror text, e.g. what "Cannot open file",
// path a/b and ENOENT give: Cannot open file "a/b". No such file or directory.
[[noreturn]] void ThrowOpenError(const char* what, const UnicodeString& path, int err) {
  std::string msg = what;
  msg += " \"";
  msg += Utf16ToUtf8(path);
  msg += "\". ";
  msg += strerror(err);
  throw zv::Exception(msg);
}

// A single read/write moves at most this many bytes; larger requests loop.
constexpr int64_t kMaxChunk = int64_t{1} << 30;

mode_t CurrentUmask() {
  // There is no read-only query for the umask; set and restore it.
  const mode_t mask = umask(0);
  // Put the original mask back so that the query leaves the process umask as it was.
  umask(mask);
  return mask;
}

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path) {
  // For example "a/b/c" gives "a/b", "/x" finds its slash at 0 and gives "/", and "x" has no slash
  // and gives ".".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creating the temporary in the target's own folder keeps the later rename on one file system,
// where rename can replace the target in a single step. Returns the generated name and the open
// descriptor, which the caller then owns.
std::pair<UnicodeString, int> MakeTempBeside(const UnicodeString& target) {
  std::string templ = FileNameBytes(target) + ".tmp.XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  // mkostemp overwrites the six X's of this buffer with the generated name, so it must be a
  // writable, NUL-terminated copy.
  buf.push_back('\0');
  const int fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) ThrowOpenError("Cannot create file", target, errno);
  // mkstemp makes the file 0600; give the new file the target's mode, or the usual one.
  struct stat st;
  const std::string target8 = FileNameBytes(target);
  mode_t mode;
  // An existing target passes on all of its permission bits, special bits included through 07777;
  // a missing target gets 0666 less the umask, so umask 022 gives 0644.
  if (stat(target8.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode = 0666 & ~CurrentUmask();
  }
  (void)fchmod(fd, mode);
  return {FileNameFromBytes(buf.data()), fd};
}

}  // namespace

UnicodeString WholeFileTarget(const UnicodeString& path) {
  std::string p = FileNameBytes(path);
  // As many links as the kernel itself follows before it answers ELOOP.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st;
    // lstat rather than stat, so that a link is seen as a link and its text can be read.
    if (lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) return FileNameFromBytes(p);  // a new file (or a dangling link's target)
      ThrowOpenError("Cannot create file", path, errno);
    }
    if (S_ISREG(st.st_mode)) return FileNameFromBytes(p);
    // Any other existing kind, such as a FIFO, device or socket, raises EINVAL; a folder raises
    // EISDIR so the message names the real reason.
    if (!S_ISLNK(st.st_mode)) ThrowOpenError("Cannot create file", path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // A link's st_size is the length of its text but can be 0, so 255 is used then; the extra byte
    // lets a result that fills the whole buffer signal that the text may have been cut.
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n;
    // readlink neither terminates nor reports truncation, so a completely full buffer is doubled
    // and the call is repeated.
    while ((n = readlink(p.c_str(), buf.data(), buf.size())) == static_cast<ssize_t>(buf.size())) {
      buf.resize(buf.size() * 2);
    }
    if (n < 0) ThrowOpenError("Cannot create file", path, errno);
    // For example a link /d/l holding ../f becomes /d/../f; the path is not normalised, and the
    // next lstat resolves the dots.
    std::string link(buf.data(), static_cast<size_t>(n));
    // A relative link is relative to the folder that holds the link.
    p = (!link.empty() && link[0] == '/') ? link : FolderOf(p) + "/" + link;
  }
  // After 41 links in a row this gives up with ELOOP.
  ThrowOpenError("Cannot create file", path, ELOOP);
}

// ---- TStream ---------------------------------------------------------------------------

TStream::~TStream() = default;

// Measures by seeking to the end and back, so the stream has to be seekable; the saved position is
// restored with an absolute seek.
int64_t TStream::Size() {
  const int64_t pos = Seek(0, SeekOrigin::kCurrent);
  const int64_t size = Seek(0, SeekOrigin::kEnd);
  Seek(pos, SeekOrigin::kBeginning);
  return size;
}

// A count of 0 returns before Read is called, so any buffer pointer is accepted for it; a negative
// count raises like a short read.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0) ThrowReadError();
  if (count == 0) return;
  if (Read(buffer, count) != count) ThrowReadError();
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0) ThrowWriteError();
  if (count == 0) return;
  if (Write(buffer, count) != count) ThrowWriteError();
}

// Copies in 64 KiB blocks through one heap buffer. Each block goes through ReadBuffer and
// WriteBuffer, so a short source or sink raises partway and the blocks already written stay
// written.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // A count of 0 means the whole source: it is rewound and its full size taken, e.g. 100000 bytes
  // move as blocks of 65536 and 34464.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (count < 0) ThrowReadError();
  constexpr int64_t kBufSize = 1 << 16;
  std::unique_ptr<unsigned char[]> buf(new unsigned char[kBufSize]);
  int64_t left = count;
  while (left > 0) {
    const int64_t n = std::min(left, kBufSize);
    source.ReadBuffer(buf.get(), n);
    WriteBuffer(buf.get(), n);
    left -= n;
  }
  return count;
}

// ---- TFileStream -----------------------------------------------------------------------

TFileStream::TFileStream(const UnicodeString& path, uint16_t mode) : path_(path) {
  const std::string p = FileNameBytes(path);
  int flags;
  const char* what = "Cannot open file";
  // Because fmCreate is 0xFF00, any mode whose high byte is all ones creates; otherwise the low
  // two bits choose the access, and 3 falls back to read-only.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    flags = O_RDWR | O_CREAT | O_TRUNC;
    what = "Cannot create file";
  } else {
    switch (mode & 3) {
      case fmOpenWrite: flags = O_WRONLY; break;
      case fmOpenReadWrite: flags = O_RDWR; break;
      default: flags = O_RDONLY; break;
    }
  }
  // O_NONBLOCK keeps open() from waiting for the other end of a FIFO (a writer then fails
  // at once with ENXIO); reads and writes block as usual afterwards.
  fd_ = ::open(p.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd_ < 0) ThrowOpenError(what, path, errno);
  struct stat st;
  // Opening a folder read-only succeeds, so it is checked afterwards. The descriptor is closed
  // here because a constructor that throws does not run the destructor.
  if (fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    ThrowOpenError(what, path, EISDIR);
  }
  // Clearing O_NONBLOCK after the open makes later reads and writes block as usual.
  const int fl = ::fcntl(fd_, F_GETFL);
  if (fl >= 0) (void)::fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK);
}

void TFileStream::RequireRegular() const {
  struct stat st;
  if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) return;
  throw zv::Exception("Cannot open file \"" + Utf16ToUtf8(path_) + "\". Not a regular file");
}

// Adopts a descriptor that is already open, without checking it; the destructor closes it.
TFileStream::TFileStream(const UnicodeString& path, int fd) : path_(path), fd_(fd) {}

namespace {
class StandardInputStream : public TFileStream {
 public:
  explicit StandardInputStream(int fd) : TFileStream(u"-", fd) {}
};
}  // namespace

std::unique_ptr<TFileStream> OpenStandardInput() {
  // The stream gets a duplicate of descriptor 0, marked close-on-exec, so closing the stream
  // leaves the process's standard input open.
  const int fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) ThrowOpenError("Cannot open file", u"-", errno);
  return std::make_unique<StandardInputStream>(fd);
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

// Loops until count bytes have moved, end of file (read returns 0) or an error other than EINTR.
// It answers the bytes moved, so ReadBuffer sees a short count. Each call asks for at most
// kMaxChunk bytes, e.g. 3 GiB takes three calls of 1 GiB.
int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  auto* p = static_cast<unsigned char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, p + done, static_cast<size_t>(std::min(count - done, kMaxChunk)));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Same loop as Read; an error or a zero-byte write stops it and the partial count is answered
// without the errno.
int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const auto* p = static_cast<const unsigned char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::write(fd_, p + done, static_cast<size_t>(std::min(count - done, kMaxChunk)));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// lseek refuses a resulting offset below zero with EINVAL, which surfaces here as "Stream seek
// error"; an offset past the end is accepted.
int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == SeekOrigin::kCurrent) whence = SEEK_CUR;
  if (origin == SeekOrigin::kEnd) whence = SEEK_END;
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (r < 0) throw zv::Exception("Stream seek error");
  return r;
}

// ftruncate either cuts the file or extends it with zeros; after a cut the position is pulled back
// to the new end.
void TFileStream::SetSize(int64_t new_size) {
  if (new_size < 0 || ::ftruncate(fd_, static_cast<off_t>(new_size)) != 0) ThrowWriteError();
  if (Position() > new_size) SetPosition(new_size);
}

void TFileStream::Sync() {
  if (::fsync(fd_) != 0) ThrowWriteError();
}

// ---- TMemoryStream ---------------------------------------------------------------------

TMemoryStream::TMemoryStream() = default;
TMemoryStream::~TMemoryStream() = default;

// Grows to at least 1.5 times the current capacity and at least 256 bytes, or to the request if
// that is larger: capacity 1000 asked for 1001 gets 1500, asked for 4000 gets 4000. Only size_
// bytes are copied and the rest of the new block is uninitialised, which is why Write and SetSize
// zero any gap.
void TMemoryStream::Reserve(int64_t capacity) {
  if (capacity <= capacity_) return;
  int64_t grown = std::max<int64_t>(capacity_ + capacity_ / 2, 256);
  if (grown < capacity) grown = capacity;
  std::unique_ptr<unsigned char[]> fresh(new unsigned char[static_cast<size_t>(grown)]);
  if (size_ > 0) std::memcpy(fresh.get(), data_.get(), static_cast<size_t>(size_));
  data_ = std::move(fresh);
  capacity_ = grown;
}

// A position at or past the end reads nothing; otherwise min(count, size - position) bytes are
// copied, e.g. size 10, position 8 and count 5 give 2.
int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, data_.get() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t end = position_ + count;
  // Reserve keeps only the first size_ bytes, so the gap is zeroed only after it.
  if (end > capacity_) Reserve(end);
  if (position_ > size_) {
    // A seek past the end leaves a gap; it reads back as zeros.
    std::memset(data_.get() + size_, 0, static_cast<size_t>(position_ - size_));
  }
  std::memcpy(data_.get() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  // A write inside the data leaves size_ as it is; a write past the end moves size_ to the new
  // end.
  if (end > size_) size_ = end;
  return count;
}

// Moving past the end changes only the position, e.g. size 10 and Seek(5, kEnd) give 15; the size
// changes at the next Write.
int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::kCurrent) base = position_;
  if (origin == SeekOrigin::kEnd) base = size_;
  const int64_t target = base + offset;
  if (target < 0) throw zv::Exception("Stream seek error");
  position_ = target;
  return position_;
}

// Growing zero-fills the new bytes; shrinking keeps the capacity and clamps the position.
void TMemoryStream::SetSize(int64_t new_size) {
  if (new_size < 0) ThrowWriteError();
  Reserve(new_size);
  if (new_size > size_) {
    std::memset(data_.get() + size_, 0, static_cast<size_t>(new_size - size_));
  }
  size_ = new_size;
  if (position_ > size_) position_ = size_;
}

void TMemoryStream::Clear() {
  data_.reset();
  size_ = capacity_ = position_ = 0;
}

// Rewinds the source and reads all of it into a block of exactly its size, leaving this stream's
// position at 0; a source that yields less than its Size raises from ReadBuffer.
void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const int64_t n = source.Size();
  SetSize(n);
  position_ = 0;
  if (n > 0) source.ReadBuffer(data_.get(), n);
}

void TMemoryStream::LoadFromFile(const UnicodeString& path) {
  TFileStream f(path, fmOpenRead);
  LoadFromStream(f);
}

// Writes every byte whatever the position is; an empty stream writes nothing because WriteBuffer
// returns at once for 0.
void TMemoryStream::SaveToStream(TStream& dest) { dest.WriteBuffer(data_.get(), size_); }

// If SaveToStream throws, the stream is destroyed without Commit, its temporary is removed and the
// target keeps its old content.
void TMemoryStream::SaveToFile(const UnicodeString& path) {
  TSafeFileStream f(path);
  SaveToStream(f);
  f.Commit();
}

// ---- TSafeFileStream -------------------------------------------------------------------

TSafeFileStream::TSafeFileStream(const UnicodeString& path)
    : TSafeFileStream(WholeFileTarget(path), 0) {}

// The constructors chain so that the target is resolved first, then the temporary is made beside
// it, then the base adopts its descriptor; the int argument only selects this overload. If
// WholeFileTarget raises, no temporary has been created.
TSafeFileStream::TSafeFileStream(const UnicodeString& target, int)
    : TSafeFileStream(target, MakeTempBeside(target)) {}

TSafeFileStream::TSafeFileStream(const UnicodeString& target, std::pair<UnicodeString, int> temp)
    : TFileStream(temp.first, temp.second), target_(target) {}

// FileName is the temporary's name here; the base destructor closes the descriptor after this
// unlink.
TSafeFileStream::~TSafeFileStream() {
  if (!committed_) ::unlink(FileNameBytes(FileName()).c_str());
}

// Sync comes first so the data is on disk before the target name points at it. A second call does
// nothing. If rename fails, committed_ stays false and the destructor still removes the temporary.
void TSafeFileStream::Commit() {
  if (committed_) return;
  Sync();
  const std::string from = FileNameBytes(FileName());
  const std::string to = FileNameBytes(target_);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    ThrowOpenError("Cannot create file", target_, errno);
  }
  // From here the temporary's name no longer exists, so the destructor must not unlink it.
  committed_ = true;
  // Make the rename itself durable: sync the folder that holds the entry.
  const std::string dir = FolderOf(to);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace zv::platform
