#pragma once
// The card at the bottom of the Plot, Entrance, Aayadi and Commercial screens that hands the
// stored plot to the suite's floor-plan app. Adding it to a screen is one line:
//
//   addWidget(new ZarvelCard(store));            // Plot, Entrance, Aayadi
//   addWidget(new ZarvelCard(store, "retail"));  // Commercial: the business type key
#include <QPointer>
#include <QString>

#include "widgets/card_button.h"

class QLabel;

namespace vaastu {

class VaastuStore;

class ZarvelCard : public CardButton {
  Q_OBJECT
 public:
  explicit ZarvelCard(VaastuStore* store, const QString& biz = {}, QWidget* parent = nullptr);

  // True when the suite's app list has the floor-plan app (the card is enabled then).
  bool isAvailable() const { return isEnabled(); }
  QString biz() const { return _biz; }
  void setBiz(const QString& biz) { _biz = biz; }

 signals:
  // The launch was asked for and answered (for tests: the answer).
  void opened(bool ok);

 private:
  void _open();
  void _updateAvailability();

  QPointer<VaastuStore> _store;
  QString _biz;
  bool _opening = false;
};

}  // namespace vaastu
