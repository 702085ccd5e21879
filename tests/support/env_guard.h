#pragma once
// Environment variables set for one test (or one fixture) and put back as they were when the
// guard goes away, unset ones unset again.
#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <string>

namespace vaastu::testing {

class EnvGuard {
 public:
  EnvGuard() = default;
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;
  ~EnvGuard() { restore(); }

  // nullopt unsets the variable.
  void set(const std::string& name, const std::optional<QString>& value) {
    if (!_saved.count(name))
      _saved[name] = qEnvironmentVariableIsSet(name.c_str())
                         ? std::optional<QByteArray>(qgetenv(name.c_str()))
                         : std::nullopt;
    if (value)
      qputenv(name.c_str(), value->toLocal8Bit());
    else
      qunsetenv(name.c_str());
  }
  // The application's data folder (plan images, downloaded content) in `path`.
  void setDataHome(const QString& path) { set("XDG_DATA_HOME", path); }

  // Puts every variable set so far back now.
  void restore() {
    for (auto& [name, old] : _saved) {
      if (old)
        qputenv(name.c_str(), *old);
      else
        qunsetenv(name.c_str());
    }
    _saved.clear();
  }

 private:
  std::map<std::string, std::optional<QByteArray>> _saved;
};

}  // namespace vaastu::testing
