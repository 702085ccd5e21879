#pragma once
// A QLabel that measures its text once per width.
#include <QLabel>
#include <QList>
#include <QPair>
#include <QTextLayout>
#include <optional>

namespace vaastu {

// A label that remembers what it measured. Layouts ask a wrapped label for its size hints and
// for its height at many widths, several times over while a screen is built and shown, and
// each answer lays the text out again. For wrapped plain text this label measures its text
// block once per distinct width (and once for every width its one-line text fits in) and
// works out the hints the way QLabel does from those measures; other labels keep QLabel's
// answers, remembered per width. The measures hold as long as what the text is laid out from
// stays the same, which is checked on every call because QLabel::setText cannot be
// intercepted.
class MeasuredLabel : public QLabel {
 public:
  using QLabel::QLabel;
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Lets the text be selected with the mouse. What selection needs (a text document per
  // label, laid out again at every measure) is made on the label's first press, not when the
  // label is made: most labels are never selected, and making it up front for every label
  // cost about a third of building a screen.
  void setSelectableOnPress();

  // Shows "lead: rest" with the lead in bold: text() becomes the rich text "<b>lead</b>: rest"
  // (the label's text for readers and for selection), but while the text stays that and is not
  // selectable, the label lays it out and paints it itself as plain text with a bold stretch.
  // Laying out a text document at every width asked costs several times as much.
  void setBoldLead(const QString& lead, const QString& rest);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Inputs {
    QString text;
    QFont font;
    QMargins contents;
    int margin = 0;
    int indent = 0;
    Qt::Alignment alignment;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextInteractionFlags interaction;
    QSize minimum;
    QSize maximum;
    bool operator==(const Inputs& o) const {
      return text == o.text && font == o.font && contents == o.contents && margin == o.margin &&
             indent == o.indent && alignment == o.alignment && format == o.format &&
             interaction == o.interaction && minimum == o.minimum && maximum == o.maximum;
    }
  };
  Inputs _currentInputs() const;
  void _checkInputs() const;
  // Whether this label's sizes come from its own measures (wrapped plain text, nothing that
  // makes QLabel lay it out as a document).
  bool _measuresItself() const;
  // The bounding box of the text laid out in `textWidth`, as QFontMetrics gives it.
  QRect _measure(int textWidth) const;
  // Whether the text is still the one setBoldLead made.
  bool _hasBoldLeadText() const;
  // Whether that text is shown by this label's own layout (it is not selectable).
  bool _showsBoldLead() const;
  // The bold-lead text laid out in `textWidth`; its size. Lines are kept for painting.
  QSizeF _layOutBoldLead(qreal textWidth) const;
  // QLabel's size for a width (negative: the preferred width) from `_measure`.
  QSize _sizeForWidth(int width) const;

  bool _selectableOnPress = false;
  QString _leadRich;    // the rich text setBoldLead made (empty: none)
  QString _leadPlain;   // the same text, plain
  int _leadLength = 0;  // the bold stretch at its start
  mutable std::optional<QTextLayout> _leadLayout;
  mutable qreal _leadLaidOutWidth = -1;
  mutable QSizeF _leadLaidOutSize;
  mutable std::optional<Inputs> _inputs;
  mutable QList<QPair<int, int>> _heights;
  mutable QList<QPair<int, QRect>> _rects;
  mutable std::optional<QRect> _oneLine;
  mutable std::optional<QSize> _hint;
  mutable std::optional<QSize> _minimumHint;
};

}  // namespace vaastu
