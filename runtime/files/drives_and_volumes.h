#pragma once
// Drives, volumes and network connections by drive letter. Linux has no drive letters,
// drive types, volume labels or connected network devices, so these answer as for a drive
// or volume that cannot be read: no drives, empty texts, "[]" labels, zero serial numbers.
// Network_Copy asks whether the running program lies on a network file system.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// One volume: its label (up to 260 units and a terminating zero) and serial number.
struct TNameAndSerialNumber {
  char16_t nome[261];
  uint32_t number;
};
static_assert(sizeof(TNameAndSerialNumber) == 528);

// Drives C to Z present: 0.
ZV_EXPORT int32_t NumberOfDrives();
// Present remote drives C to Z: 0.
ZV_EXPORT int32_t NumberOfNetworkDrives();
// The remote drives as "x:/" joined by ",": empty.
ZV_EXPORT UnicodeString AllNetworkDrives();
// The fixed drive with the most free bytes as "x:/": empty, no drive qualifying.
ZV_EXPORT UnicodeString DriveWithMostFreeSpace();
// "[" + the upper-cased volume label + "]": "[]", the volume being unreadable.
ZV_EXPORT UnicodeString VolumeID(char16_t letter);
// The upper-cased remote name the drive is connected to, else VolumeID(letter): "[]".
ZV_EXPORT UnicodeString NetworkVolume(char16_t letter);
// Fills `rec` from the volume whose root is `root`; here always false with `rec` zeroed.
ZV_EXPORT bool DiskVolumeNameAndSerialNo(const UnicodeString& root, TNameAndSerialNumber& rec);
// The serial number of the volume at `root`; 0 when unreadable (always, here).
ZV_EXPORT uint32_t VolumeSerialNumber(const UnicodeString& root);
// VolumeSerialNumber(root) as "XXXX-XXXX" (upper-case hexadecimal, high 16 bits first).
ZV_EXPORT UnicodeString VolumeSerialNumberStr(const UnicodeString& root);
// True when the running program's file lies on a network file system (started from a
// share). There are no remote-desktop sessions to detect.
ZV_EXPORT bool Network_Copy();

namespace detail {
// A serial number as "XXXX-XXXX": 0x1234ABCD gives "1234-ABCD".
ZV_EXPORT UnicodeString SerialNumberText(uint32_t number);
}  // namespace detail

}  // namespace zv
