#pragma once
// A ring showing a score out of 100 in its band colour.
#include <QColor>
#include <QString>
#include <QWidget>

namespace vaastu {

// A ring filled to score/100 with the score and "%" in its centre, in the band colour:
// good from 80, caution from 50 to 79, bad below 50 — unless it is given a colour (a card that
// names the band in words colours the ring like the words).
class ScoreRing : public QWidget {
  Q_OBJECT
 public:
  explicit ScoreRing(int score, qreal size = 120, QWidget* parent = nullptr);
  int score() const { return _score; }
  void setScore(int score);
  QColor colour() const { return _colour.isValid() ? _colour : bandColor(_score); }
  // The ring's colour from now on; an invalid colour goes back to the score's own band.
  void setColour(const QColor& colour);
  QString text() const;
  static QColor bandColor(int score);
  static constexpr qreal strokeWidth = 9;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int _score;
  QColor _colour;
  qreal _size;
};

}  // namespace vaastu
