#pragma once
// Where the tests find the built executables and the source tree.
#include <string>

namespace vaastu::test {

// The folder holding every built executable (build/bin).
std::string binDir();
// The root of the source tree.
std::string sourceDir();

}  // namespace vaastu::test
