/*
 * Two adapters over a platform::TStream that move data in 64 KiB blocks. ReadAheadStream fills its
 * buffer from the source and serves reads from it; the source stands at block_start_ + filled_,
 * while the caller's logical position is block_start_ + pos_. WriteBehindStream gathers writes and
 * passes them on when the buffer would overflow, when a write is at least one block, or when the
 * target is moved or resized. A short write by the target latches failure. Finish ends both, and
 * their destructors call it while swallowing exceptions.
 */
#include "runtime/collections/buffered_streams_internal.h"

#include <algorithm>
#include <cstring>

#include "platform/exception.h"

namespace zv::detail {

namespace {
// Buffer size of both adapters; a request of at least this many bytes bypasses the buffer.
constexpr int64_t kBlock = 64 * 1024;
}

ReadAheadStream::ReadAheadStream(platform::TStream& source)
    : source_(source), block_start_(source.Position()) {}

ReadAheadStream::~ReadAheadStream() {
  try {
    Finish();
  } catch (...) {
    // The source could not seek back; nothing better can be done while unwinding.
  }
}

// Reads leave the source at the end of the block, so it is moved back when unread bytes remain:
// filled_ 65536 and pos_ 100 set it to block_start_ + 100.
void ReadAheadStream::Finish() {
  if (finished_) return;
  finished_ = true;
  if (filled_ != pos_) source_.SetPosition(block_start_ + pos_);
}

int64_t ReadAheadStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    if (pos_ == filled_) {
      if (count - done >= kBlock) {
        // A large request goes straight to the source.
        // The source already stands at block_start_ + filled_, the logical position.
        block_start_ += filled_;
        filled_ = pos_ = 0;
        const int64_t n = source_.Read(out + done, count - done);
        block_start_ += n;
        return done + n;
      }
      // Allocated on the first small read, so a stream that only sees large reads holds no buffer.
      if (!buffer_) buffer_.reset(new unsigned char[kBlock]);
      block_start_ += filled_;
      filled_ = source_.Read(buffer_.get(), kBlock);
      pos_ = 0;
      // At end of data or on a failed read, the loop stops and answers the bytes copied so far.
      if (filled_ <= 0) {
        filled_ = 0;
        break;
      }
    }
    const int64_t n = std::min(count - done, filled_ - pos_);
    std::memcpy(out + done, buffer_.get() + pos_, static_cast<size_t>(n));
    pos_ += n;
    done += n;
  }
  return done;
}

int64_t ReadAheadStream::Write(const void*, int64_t) { return 0; }

int64_t ReadAheadStream::Seek(int64_t offset, platform::SeekOrigin origin) {
  const int64_t here = block_start_ + pos_;
  int64_t target = offset;
  if (origin == platform::SeekOrigin::kCurrent) target = here + offset;
  if (origin == platform::SeekOrigin::kEnd) target = source_.Size() + offset;
  if (target < 0) throw zv::Exception("Stream seek error");
  // A target within the buffered range, its end included, only moves pos_ and leaves the source
  // where it is.
  if (target >= block_start_ && target <= block_start_ + filled_) {
    pos_ = target - block_start_;
  } else {
    source_.SetPosition(target);
    block_start_ = target;
    filled_ = pos_ = 0;
  }
  return target;
}

int64_t ReadAheadStream::Size() { return source_.Size(); }

int64_t ReadAheadStream::Remaining() {
  const int64_t left = Size() - (block_start_ + pos_);
  return left > 0 ? left : 0;
}

void ReadAheadStream::SetSize(int64_t) { throw zv::Exception("Stream write error"); }

WriteBehindStream::WriteBehindStream(platform::TStream& target) : target_(target) {}

WriteBehindStream::~WriteBehindStream() {
  try {
    Finish();
  } catch (...) {
    // A target that throws while unwinding: the caller's exception is the one that counts.
  }
}

// After a failure, buffered bytes are dropped rather than offered again.
bool WriteBehindStream::Flush() {
  if (used_ == 0 || failed_) {
    used_ = 0;
    return !failed_;
  }
  if (target_.Write(buffer_.get(), used_) != used_) failed_ = true;
  used_ = 0;
  return !failed_;
}

bool WriteBehindStream::Finish() {
  if (finished_) return !failed_;
  finished_ = true;
  return Flush();
}

int64_t WriteBehindStream::Read(void*, int64_t) { return 0; }

int64_t WriteBehindStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || failed_) return 0;
  if (count >= kBlock) {
    if (!Flush()) return 0;
    const int64_t n = target_.Write(buffer, count);
    if (n != count) failed_ = true;
    return n;
  }
  if (!buffer_) buffer_.reset(new unsigned char[kBlock]);
  // A failed flush answers 0 with nothing copied.
  if (used_ + count > kBlock && !Flush()) return 0;
  std::memcpy(buffer_.get() + used_, buffer, static_cast<size_t>(count));
  used_ += count;
  return count;
}

int64_t WriteBehindStream::Seek(int64_t offset, platform::SeekOrigin origin) {
  // Only position queries are meaningful while data waits in the buffer.
  if (offset == 0 && origin == platform::SeekOrigin::kCurrent) return target_.Position() + used_;
  // Buffered bytes reach the target at its old position before it moves.
  Flush();
  return target_.Seek(offset, origin);
}

void WriteBehindStream::SetSize(int64_t new_size) {
  Flush();
  target_.SetSize(new_size);
}

}  // namespace zv::detail
