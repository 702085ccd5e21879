#pragma once
// Small pieces shared by the practice screens (Buy / Rent, the 30-day plan): the tinted
// call-out box, clamped paragraphs, check rows and the HUD buttons they use.
#include <QAbstractButton>
#include <QFont>
#include <QFrame>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <string_view>

class QLabel;
class QVBoxLayout;

namespace vaastu {

// A box tinted with its colour (fill at 8 %, border at 40 %, radius 12): the icon and the
// bold title in the colour, then one plain line per entry.
class Callout : public QFrame {
  Q_OBJECT
 public:
  Callout(const QColor& colour, std::string_view icon, const QString& title,
          const QStringList& lines, QWidget* parent = nullptr);
  QColor colour() const { return _colour; }
  QString title() const { return _title; }
  QStringList lines() const { return _lines; }
  // New entries; the line labels are kept, and added or removed only as the count changes.
  void setLines(const QStringList& lines);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _colour;
  QString _title;
  QStringList _lines;
  QVBoxLayout* _column;
  QList<QLabel*> _lineLabels;
};

// A row that presses its button when clicked anywhere (a list tile holding a switch or a
// check box beside a wrapping text).
class ClickRow : public QWidget {
  Q_OBJECT
 public:
  explicit ClickRow(QAbstractButton* button, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QAbstractButton* _button;
};

// A check box with its text wrapping beside it; clicking the text ticks it too.
QWidget* checkRow(QAbstractButton* box, const QString& text, QWidget* parent = nullptr);

// A push button in one of the HUD variants ("filled", "tonal", "outlined", "text") with an
// optional leading icon in the variant's text colour.
QPushButton* hudButton(std::string_view icon, const QString& text, const QString& objectName,
                       const char* variant, QWidget* parent = nullptr);

// A section title over a list of cards (title style, main text colour).
QLabel* sectionTitle(const QString& text, QWidget* parent = nullptr);

// Gives `label` a new text (and the font for it); nothing happens when they are unchanged, so
// a list updated in place does not lay out its rows again for nothing.
void setLabelText(QLabel* label, const QString& text);
void setLabelText(QLabel* label, const QString& text, const QFont& font);

}  // namespace vaastu
