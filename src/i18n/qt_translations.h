#pragma once
// The toolkit's own texts (the standard file dialog, message-box buttons, a text field's
// context menu) in the application's language: from Qt's translation files where the system
// has one for the language, else from the application's catalogue, which holds those texts.
#include <QTranslator>

class QCoreApplication;

namespace vaastu {

// Answers the toolkit's texts of a few known contexts from the catalogue, in the language
// current at the time of asking; anything it does not hold is left to the toolkit.
class CatalogueTranslator : public QTranslator {
  Q_OBJECT
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText,
                    const char* disambiguation = nullptr, int n = -1) const override;
  bool isEmpty() const override { return false; }
};

// Installs the catalogue translator, and Qt's own translation of the current language (when
// the system has one) each time the language changes.
void installQtTranslations(QCoreApplication* app);

}  // namespace vaastu
