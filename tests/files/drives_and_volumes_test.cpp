/*
 * Tests the drive and volume queries on a system without drive letters: both counts are 0, name
 * lists are empty, volume IDs are "[]", and a failed name-and-serial lookup clears the record it
 * was handed. SerialNumberText writes the two 16-bit halves as four uppercase hex digits each.
 */
#include "runtime/files/drives_and_volumes.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(DrivesAndVolumes, AnswersForASystemWithoutDrives) {
  EXPECT_EQ(NumberOfDrives(), 0);
  EXPECT_EQ(NumberOfNetworkDrives(), 0);
  EXPECT_EQ(AllNetworkDrives(), u"");
  EXPECT_EQ(DriveWithMostFreeSpace(), u"");
  EXPECT_EQ(VolumeID(u'c'), u"[]");
  EXPECT_EQ(NetworkVolume(u'z'), u"[]");
  TNameAndSerialNumber rec;
  rec.nome[0] = u'x';
  rec.number = 7;
  EXPECT_FALSE(DiskVolumeNameAndSerialNo(u"/", rec));
  EXPECT_EQ(rec.nome[0], u'\0');
  EXPECT_EQ(rec.number, 0u);
  EXPECT_EQ(VolumeSerialNumber(u"/"), 0u);
  EXPECT_EQ(VolumeSerialNumberStr(u"/"), u"0000-0000");
}

TEST(DrivesAndVolumes, SerialNumberText) {
  EXPECT_EQ(detail::SerialNumberText(0x0000000Au), u"0000-000A");
  EXPECT_EQ(detail::SerialNumberText(0x1234ABCDu), u"1234-ABCD");
  EXPECT_EQ(detail::SerialNumberText(0xFFFFFFFFu), u"FFFF-FFFF");
}

}  // namespace
}  // namespace zv
