#pragma once
// Stands in for the desktop opener while it lives: every address the application asks to open
// is recorded instead of reaching a browser or file manager.
#include <QList>
#include <QUrl>
#include <memory>

namespace vaastu::testing {

class RecordingOpener {
 public:
  // `result` is what every open request answers (false: as if the desktop refused).
  explicit RecordingOpener(bool result = true);
  ~RecordingOpener();  // the desktop's own opener again
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  void setResult(bool result);
  // Every address asked for, oldest first.
  QList<QUrl> urls() const;
  QUrl last() const;
  int count() const;
  void clear();

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace vaastu::testing
