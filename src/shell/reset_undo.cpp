#include "shell/reset_undo.h"

#include <QTimer>
#include <QWidget>

#include "i18n/i18n.h"
#include "store/floor_plan_store.h"
#include "store/vaastu_store.h"
#include "utils/when_done.h"
#include "widgets/floating_message.h"

namespace vaastu {

struct ResetUndo::Kept {
  std::string inputs;             // the stored form before the reset
  FloorPlanStore::SetAside plan;  // filled when the plan has been set aside
};

ResetUndo::ResetUndo(VaastuStore* store, QWidget* window, std::function<void()> reshow,
                     QObject* parent)
    : QObject(parent), _store(store), _window(window), _reshow(std::move(reshow)) {}

ResetUndo::~ResetUndo() {
  if (_kept) FloorPlanStore::dropSetAside();
}

void ResetUndo::_setRunning(bool running) {
  if (_running == running) return;
  _running = running;
  emit runningChanged(running);
}

void ResetUndo::forget() {
  if (!_kept) return;
  _kept.reset();
  FloorPlanStore::dropSetAside();
}

void ResetUndo::reset() {
  if (_running || !_store) return;
  _setRunning(true);
  forget();
  auto kept = std::make_shared<Kept>();
  kept->inputs = _store->toStoredText();
  // The plan laid out on the floor-plan page goes with the rooms it placed.
  FloorPlanStore::setAsideStored(
      [kept](FloorPlanStore::SetAside plan) { kept->plan = std::move(plan); });
  whenDone(_store->resetAll(), this, [this, kept] {
    _setRunning(false);
    _kept = kept;
    if (_reshow) _reshow();
    if (_window)
      showActionMessage(
          _window,
          tq("Every input was reset: compass, rooms, business areas, plot, entrance, dimensions "
             "and the floor plan."),
          tq("Undo"),
          [self = QPointer<ResetUndo>(this)] {
            if (self) self->undo();
          },
          undoMs);
    // Past the message's time the images set aside are deleted. A later reset keeps its own.
    QTimer::singleShot(undoMs + 500, this, [this, kept] {
      if (_kept == kept) forget();
    });
  });
}

void ResetUndo::undo() {
  if (_running || !_kept || !_store) return;
  const std::shared_ptr<Kept> kept = std::move(_kept);
  _kept.reset();
  _setRunning(true);
  FloorPlanStore::restoreSetAside(kept->plan);
  whenDone(_store->restoreAll(kept->inputs), this, [this] {
    _setRunning(false);
    if (_reshow) _reshow();
    if (_window)
      showFloatingMessage(_window, tq("Every input is back as it was before the reset."));
  });
}

}  // namespace vaastu
