#pragma once
// "Reset" with a way back: every Vaastu input and the floor plan go back to their defaults at
// once, and the message that says so offers "Undo" for ten seconds, which gives every input
// back as it was (one save) and the plan with its images.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vaastu {

class VaastuStore;

class ResetUndo : public QObject {
  Q_OBJECT
 public:
  static constexpr int undoMs = 10000;

  // `window` shows the messages; `reshow` builds the tab screens again from the stores.
  ResetUndo(VaastuStore* store, QWidget* window, std::function<void()> reshow,
            QObject* parent = nullptr);
  ~ResetUndo() override;

  // True from a reset or an undo until its save is done.
  bool running() const { return _running; }
  // True while the last reset can still be taken back.
  bool canUndo() const { return _kept != nullptr; }

  void reset();
  // Takes the last reset back (what the message's "Undo" does); nothing when it is too late.
  void undo();
  // Gives up the way back (another site is now in use, and the inputs kept were another's).
  void forget();

 signals:
  void runningChanged(bool running);

 private:
  struct Kept;
  void _setRunning(bool running);

  VaastuStore* _store;
  QPointer<QWidget> _window;
  std::function<void()> _reshow;
  bool _running = false;
  std::shared_ptr<Kept> _kept;
};

}  // namespace vaastu
