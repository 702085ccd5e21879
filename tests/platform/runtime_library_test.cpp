// Libraries opened when a feature first needs them: found by their file names, functions
// resolved by name, and every failure told rather than left as a null pointer.
#include "platform/runtime_library.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace vaastu::platform {
namespace {

TEST(RuntimeLibraries, TheFirstNameThatLoadsServesItsFunctions) {
  RuntimeLibraries libraries{{"libvaastu-not-there.so.0", "libz.so.1", "zlib1.dll"}};
  decltype(&::zlibVersion) version = nullptr;
  libraries.resolve("zlibVersion", version);
  ASSERT_NE(version, nullptr) << libraries.error().toStdString();
  EXPECT_STREQ(version(), ZLIB_VERSION);
  EXPECT_TRUE(libraries.ok());
}

TEST(RuntimeLibraries, AMissingLibraryOrFunctionIsTold) {
  RuntimeLibraries missing{{"libz.so.1", "zlib1.dll"}, {"libvaastu-not-there.so.0"}};
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), QStringLiteral("libvaastu-not-there.so.0 is not installed"));
  // The libraries that did load still serve their functions.
  EXPECT_NE(missing.resolve("zlibVersion"), nullptr);

  RuntimeLibraries zlib{{"libz.so.1", "zlib1.dll"}};
  EXPECT_EQ(zlib.resolve("vaastu_no_such_function"), nullptr);
  EXPECT_EQ(zlib.error(), QStringLiteral("vaastu_no_such_function was not found"));
}

// The list macros: one pointer per named function, each filled with that function.
#define VAASTU_TEST_ZLIB_FUNCTIONS(X) X(zlibVersion) X(adler32)
VAASTU_RUNTIME_POINTERS(VAASTU_TEST_ZLIB_FUNCTIONS)

TEST(RuntimeLibraries, AListFillsAPointerPerFunction) {
  RuntimeLibraries zlib{{"libz.so.1", "zlib1.dll"}};
  VAASTU_RUNTIME_RESOLVE(VAASTU_TEST_ZLIB_FUNCTIONS, zlib);
  ASSERT_TRUE(zlib.ok()) << zlib.error().toStdString();
  ASSERT_NE(zlibVersion, nullptr);
  ASSERT_NE(adler32, nullptr);
  EXPECT_STREQ(zlibVersion(), ZLIB_VERSION);
  const Bytef text[] = {'V', 'a', 'a', 's', 't', 'u'};
  EXPECT_EQ(adler32(1, text, sizeof text), 136905333u);  // zlib.adler32(b"Vaastu")
}

}  // namespace
}  // namespace vaastu::platform
