/*
 * Answers drive and volume questions with fixed results, since nothing here reads the system: no
 * drives, empty texts, "[]" labels and failed volume reads. VolumeSerialNumber builds on
 * DiskVolumeNameAndSerialNo, so it always gives 0 and VolumeSerialNumberStr always gives
 * "0000-0000". Network_Copy alone asks the platform.
 */
#include "runtime/files/drives_and_volumes.h"

#include <cstring>

#include "platform/file_operations.h"
#include "runtime/core/running_program.h"

namespace zv {

int32_t NumberOfDrives() { return 0; }

int32_t NumberOfNetworkDrives() { return 0; }

UnicodeString AllNetworkDrives() { return UnicodeString(); }

UnicodeString DriveWithMostFreeSpace() { return UnicodeString(); }

UnicodeString VolumeID(char16_t /*letter*/) { return u"[]"; }

UnicodeString NetworkVolume(char16_t letter) { return VolumeID(letter); }

bool DiskVolumeNameAndSerialNo(const UnicodeString& /*root*/, TNameAndSerialNumber& rec) {
  // Zeroing gives the caller an empty label and a serial number of 0 even though the call fails.
  std::memset(&rec, 0, sizeof rec);
  return false;
}

uint32_t VolumeSerialNumber(const UnicodeString& root) {
  TNameAndSerialNumber rec;
  return DiskVolumeNameAndSerialNo(root, rec) ? rec.number : 0;
}

UnicodeString VolumeSerialNumberStr(const UnicodeString& root) {
  return detail::SerialNumberText(VolumeSerialNumber(root));
}

bool Network_Copy() {
  const UnicodeString folder = detail::RunningProgramFolder();
  // An empty folder answers false without asking the platform.
  return !folder.empty() && platform::IsOnNetworkFileSystem(folder);
}

namespace detail {

UnicodeString SerialNumberText(uint32_t number) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  UnicodeString out(9, u'-');
  for (int i = 0; i < 8; ++i) {
    // Digit i takes bits 31-28 for i = 0 down to bits 3-0 for i = 7, and lands at index i or i +
    // 1, so index 4 keeps its '-'; for 0x1234ABCD, i = 4 gives (n >> 12) & 0xF = 0xA at index 5.
    const char16_t digit = kHex[(number >> (28 - 4 * i)) & 0xF];
    out[static_cast<size_t>(i < 4 ? i : i + 1)] = digit;
  }
  return out;
}

}  // namespace detail

}  // namespace zv
