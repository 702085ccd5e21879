#pragma once
// System libraries that only an occasional feature needs (the PDF writer, the update unpacker)
// are opened the first time that feature runs rather than with the program: every library
// linked in is mapped, relocated and initialised at each start, and searched by every symbol
// lookup of the loader.
#include <QFunctionPointer>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class QLibrary;

namespace vaastu::platform {

class RuntimeLibraries {
 public:
  // Each entry lists the file names one library goes by (the Linux soname, the Windows DLL);
  // the first that loads is kept for the rest of the run.
  explicit RuntimeLibraries(std::initializer_list<std::initializer_list<const char*>> libraries);
  ~RuntimeLibraries();
  RuntimeLibraries(const RuntimeLibraries&) = delete;
  RuntimeLibraries& operator=(const RuntimeLibraries&) = delete;

  // The function `symbol` from the first library that has it; null when none does (noted in
  // error()).
  QFunctionPointer resolve(const char* symbol);
  // Fills `slot` with `symbol` of its own type.
  template <class F>
  void resolve(const char* symbol, F*& slot) {
    slot = reinterpret_cast<F*>(resolve(symbol));
  }

  // Empty while every library loaded and every symbol asked for was found; otherwise the
  // first problem, in English.
  QString error() const { return _error; }
  bool ok() const { return _error.isEmpty(); }

 private:
  std::vector<std::unique_ptr<QLibrary>> _libraries;
  QString _error;
};

}  // namespace vaastu::platform

// For a list macro `LIST(X)` naming C functions: declares a pointer of each function's name and
// type in the current namespace, so that unqualified calls there go through it.
#define VAASTU_RUNTIME_POINTERS(LIST) LIST(VAASTU_RUNTIME_POINTER_)
#define VAASTU_RUNTIME_POINTER_(name) decltype(&::name) name = nullptr;
// Fills those pointers from `libraries` (a RuntimeLibraries).
#define VAASTU_RUNTIME_RESOLVE(LIST, libraries) \
  do {                                          \
    auto& vaastuLibraries_ = (libraries);       \
    LIST(VAASTU_RUNTIME_RESOLVE_)               \
  } while (false)
#define VAASTU_RUNTIME_RESOLVE_(name) vaastuLibraries_.resolve(#name, name);
