/*
 * Checks DynamicLibrary. A failed load leaves IsLoaded false with a loader message and null
 * symbols. A loaded library resolves exports by name, records a missing name in Error and hands
 * its handle to a moved-to object.
 */
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

namespace zv::platform {
namespace {

TEST(DynamicLibraryTest, MissingFileReportsTheLoaderError) {
  DynamicLibrary lib("/nonexistent/libnothing.so");
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_FALSE(lib.Error().empty());
  EXPECT_EQ(lib.Symbol("anything"), nullptr);
}

TEST(DynamicLibraryTest, BindsAnExportByNameAndReportsAMissingOne) {
  // The C library is always present and exports strlen.
  DynamicLibrary lib("libc.so.6");
  ASSERT_TRUE(lib.IsLoaded()) << lib.Error();
  auto len = lib.Function<size_t (*)(const char*)>("strlen");
  ASSERT_NE(len, nullptr);
  EXPECT_EQ(len("corpus"), 6u);
  EXPECT_EQ(lib.Symbol("zv_no_such_export"), nullptr);
  EXPECT_NE(lib.Error().find("zv_no_such_export"), std::string::npos);

  DynamicLibrary moved(std::move(lib));
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_TRUE(moved.IsLoaded());
  // Unload reports success and leaves the object unloaded.
  EXPECT_TRUE(moved.Unload());
  EXPECT_FALSE(moved.IsLoaded());
}

}  // namespace
}  // namespace zv::platform
