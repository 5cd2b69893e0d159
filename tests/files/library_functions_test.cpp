/*
 * Checks that a function can be looked up in a shared library by library name and function name,
 * and then called through the returned pointer. It also checks that closing a record empties it,
 * and that closing fails for missing libraries, missing functions, handles that were never loaded,
 * and handles that were already closed.
 */
#include "runtime/files/library_functions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zv {
namespace {

TEST(LibraryFunctions, LoadCallAndClose) {
  Tlibrary_rec rec = FindLibraryFunction(u"libc.so.6", u"strlen");
  ASSERT_NE(rec.Hinst, 0u);
  ASSERT_NE(rec.FPointer, nullptr);
  // The pointer is cast to strlen's own signature, so "corpus" must give 6.
  EXPECT_EQ(reinterpret_cast<size_t (*)(const char*)>(rec.FPointer)("corpus"), 6u);
  // The copy keeps the handle, so a second close can be tried after rec itself has been emptied.
  Tlibrary_rec copy = rec;
  EXPECT_TRUE(CloseLibraryFunction(rec));
  EXPECT_EQ(rec.Hinst, 0u);
  EXPECT_EQ(rec.FPointer, nullptr);
  // The same handle again is no longer one of a loaded library.
  EXPECT_FALSE(CloseLibraryFunction(copy));
  EXPECT_EQ(copy.Hinst, 0u);
}

TEST(LibraryFunctions, MissingLibrariesFunctionsAndHandles) {
  Tlibrary_rec rec = FindLibraryFunction(u"libno-such-library-zv.so", u"strlen");
  EXPECT_EQ(rec.Hinst, 0u);
  EXPECT_EQ(rec.FPointer, nullptr);
  EXPECT_EQ(FindLibraryFunction(u"", u"strlen").Hinst, 0u);

  rec = FindLibraryFunction(u"libc.so.6", u"no_such_function_zv");
  // The library loads even when the function is missing, so the handle is non-zero and still has
  // to be closed.
  EXPECT_NE(rec.Hinst, 0u);
  EXPECT_EQ(rec.FPointer, nullptr);
  EXPECT_TRUE(CloseLibraryFunction(rec));

  Tlibrary_rec null_rec{nullptr, 0};
  EXPECT_FALSE(CloseLibraryFunction(null_rec));
  int not_a_library = 0;
  // The address of a local int poses as a handle: closing must refuse it, yet still zero the
  // field.
  Tlibrary_rec made_up{nullptr, reinterpret_cast<uintptr_t>(&not_a_library)};
  EXPECT_FALSE(CloseLibraryFunction(made_up));
  EXPECT_EQ(made_up.Hinst, 0u);

  static_assert(sizeof(Tlibrary_rec::Hinst) == sizeof(void*));
  // After every close above, every entry of the global record table is expected to be empty.
  for (const Tlibrary_rec& entry : Global_LibraryRecs) {
    EXPECT_EQ(entry.Hinst, 0u);
    EXPECT_EQ(entry.FPointer, nullptr);
  }
}

}  // namespace
}  // namespace zv
