#include "widgets/measured_label.h"

#include <QLabel>

namespace vaastu {

int MeasuredLabel::heightForWidth(int width) const {
  if (!wordWrap()) return QLabel::heightForWidth(width);
  if (!_sameLayoutInputs()) {
    _inputs = _currentInputs();
    _heights.clear();
  }
  for (const auto& [w, h] : _heights)
    if (w == width) return h;
  const int h = QLabel::heightForWidth(width);
  if (_heights.size() >= 8) _heights.remove(0);
  _heights.append({width, h});
  return h;
}

MeasuredLabel::Inputs MeasuredLabel::_currentInputs() const {
  return {text(), font(), contentsMargins(), margin(), indent(), alignment(), textFormat()};
}

bool MeasuredLabel::_sameLayoutInputs() const {
  return _inputs && *_inputs == _currentInputs();
}

}  // namespace vaastu
