#pragma once
// Setting and removing environment variables in plain C++ tests, on POSIX and on Windows
// (which has neither setenv nor unsetenv).
#include <cstdlib>

namespace vaastu::test {

inline void setEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

inline void unsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");  // an empty value removes the variable
#else
  unsetenv(name);
#endif
}

}  // namespace vaastu::test
