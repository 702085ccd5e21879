/*
 * Loads each listed library by trying its names in turn, then looks functions up across every
 * library that loaded. The first failure of either kind is kept in _error, and later failures
 * never replace it, so error() reports the earliest problem.
 */
#include "platform/runtime_library.h"

#include <QLibrary>

namespace vaastu::platform {

RuntimeLibraries::RuntimeLibraries(
    std::initializer_list<std::initializer_list<const char*>> libraries) {
  for (const auto& names : libraries) {
    bool loaded = false;
    for (const char* name : names) {
      auto library = std::make_unique<QLibrary>(QString::fromLatin1(name));
      if (library->load()) {
        _libraries.push_back(std::move(library));
        loaded = true;
        break;
      }
    }
    // An empty group of names records nothing. Otherwise the message names the group's first
    // listed name, whichever names were tried.
    if (!loaded && _error.isEmpty() && names.size() > 0)
      _error = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(*names.begin()));
  }
}

// The libraries stay loaded: what they returned may still be in use at exit.
RuntimeLibraries::~RuntimeLibraries() = default;

QFunctionPointer RuntimeLibraries::resolve(const char* symbol) {
  for (const auto& library : _libraries)
    if (QFunctionPointer f = library->resolve(symbol)) return f;
  if (_error.isEmpty())
    _error = QStringLiteral("%1 was not found").arg(QString::fromLatin1(symbol));
  return nullptr;
}

}  // namespace vaastu::platform
