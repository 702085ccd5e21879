#pragma once
// The Site audit tab: a consultant's audits of clients' properties, newest first, and the
// button that starts a new one. Each audit opens in the audit editor, a page over the window.
#include <QHash>
#include <QPointer>
#include <memory>

#include "engine/practice.h"
#include "engine/practice_records.h"
#include "screens/audit_editor.h"
#include "screens/screen_table.h"
#include "widgets/tab_body.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vaastu {

class AuditRow;

class AuditScreen : public TabBody {
  Q_OBJECT
 public:
  explicit AuditScreen(ScreenContext& context, QWidget* parent = nullptr);

  // A new audit dated today in India, with the store's consultant and the follow-up date.
  Audit newAudit() const;
  // Opens the editor on `audit` over the window.
  AuditEditor* open(const Audit& audit);
  AuditEditor* editor() const { return _editor; }
  QPushButton* newButton() const { return _newButton; }
  bool isLoaded() const { return _data != nullptr; }

 private:
  void _load();
  // Brings the list in line with the store: rows are kept by audit id and updated in place.
  void _update();

  ScreenContext _context;
  std::shared_ptr<const PracticeData> _data;
  QWidget* _progress = nullptr;
  QPushButton* _newButton = nullptr;
  QVBoxLayout* _list = nullptr;
  QLabel* _empty = nullptr;
  QHash<QString, AuditRow*> _rows;  // by audit id
  QPointer<AuditEditor> _editor;
};

QWidget* makeAuditScreen(ScreenContext& context);

}  // namespace vaastu
