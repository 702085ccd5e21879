#pragma once
// A QLabel that remembers its heights for widths.
#include <QLabel>
#include <QList>
#include <QPair>
#include <optional>

namespace vaastu {

// A label that remembers the heights it gave for a width. Layouts ask a wrapped label for its
// height at many widths, several times over while a screen is built and shown, and each
// answer lays the text out again (for selectable or rich text, a whole document). The answers
// hold as long as what the text is laid out from stays the same, which is checked on every
// call because QLabel::setText cannot be intercepted.
class MeasuredLabel : public QLabel {
 public:
  using QLabel::QLabel;
  int heightForWidth(int width) const override;

 private:
  struct Inputs {
    QString text;
    QFont font;
    QMargins contents;
    int margin = 0;
    int indent = 0;
    Qt::Alignment alignment;
    Qt::TextFormat format = Qt::AutoText;
    bool operator==(const Inputs& o) const {
      return text == o.text && font == o.font && contents == o.contents && margin == o.margin &&
             indent == o.indent && alignment == o.alignment && format == o.format;
    }
  };
  Inputs _currentInputs() const;
  bool _sameLayoutInputs() const;

  mutable std::optional<Inputs> _inputs;
  mutable QList<QPair<int, int>> _heights;
};

}  // namespace vaastu
