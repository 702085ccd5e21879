#pragma once
// Small pieces shared by the practice screens (Buy / Rent, the 30-day plan): the waiting
// indicator shown until the practice content is there, the tinted call-out box, an
// expandable card with a pressable header, and the HUD buttons they use.
#include <QAbstractButton>
#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <string_view>

class QLabel;
class QVBoxLayout;

namespace vaastu {

// An indeterminate circular progress indicator in the accent, centred in its area.
class BusyRing : public QWidget {
  Q_OBJECT
 public:
  explicit BusyRing(QWidget* parent = nullptr);
  QSize sizeHint() const override { return QSize(64, 64); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int _timer = 0;
  int _phase = 0;
};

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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _colour;
  QString _title;
  QStringList _lines;
};

// The pressable header row of an ExpandableCard: a leading icon, a title and a subtitle,
// and a chevron. Click, Space or Enter toggles it; checked while expanded.
class ExpandHeader : public QAbstractButton {
  Q_OBJECT
 public:
  ExpandHeader(const QString& title, QWidget* parent = nullptr);
  void setLeading(std::string_view icon, const QColor& colour);
  void setSubtitle(const QString& subtitle);
  QString subtitle() const;
  QString leadingIcon() const { return _leadingName; }
  QLabel* titleLabel() const { return _title; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QLabel* _leading;
  QString _leadingName;
  QLabel* _title;
  QLabel* _subtitle;
  QLabel* _chevron;
  bool _hover = false;
};

// A card whose body shows only while it is expanded. The expansion belongs to the card.
class ExpandableCard : public QFrame {
  Q_OBJECT
 public:
  explicit ExpandableCard(const QString& title, QWidget* parent = nullptr);
  ExpandHeader* header() const { return _header; }
  QVBoxLayout* bodyLayout() const { return _bodyLayout; }
  QWidget* body() const { return _body; }
  bool isExpanded() const;
  void setExpanded(bool expanded);

 private:
  ExpandHeader* _header;
  QWidget* _body;
  QVBoxLayout* _bodyLayout;
};

// A wrapped paragraph cut with an ellipsis after `maxLines` lines (small, secondary text).
class ElidedLines : public QWidget {
  Q_OBJECT
 public:
  ElidedLines(const QString& text, int maxLines, QWidget* parent = nullptr);
  QString text() const { return _text; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The lines shown at `width`, the last one elided when the text runs on.
  QStringList _lines(int width) const;
  QString _text;
  int _maxLines;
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

}  // namespace vaastu
