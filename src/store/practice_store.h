#pragma once
// Placeholder until the practice records land: the shell only needs init() and changed().
#include <QFuture>
#include <QObject>

namespace vaastu {

class PracticeStore : public QObject {
  Q_OBJECT
 public:
  explicit PracticeStore(QObject* parent = nullptr) : QObject(parent) {}
  QFuture<void> init();

 signals:
  void changed();
};

}  // namespace vaastu
