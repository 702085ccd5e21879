#pragma once
// A ring showing a score out of 100 in its band colour.
#include <QColor>
#include <QString>
#include <QWidget>

namespace vaastu {

// A ring filled to score/100 with the score and "%" in its centre, in the band colour:
// good from 80, caution from 50 to 79, bad below 50.
class ScoreRing : public QWidget {
  Q_OBJECT
 public:
  explicit ScoreRing(int score, qreal size = 120, QWidget* parent = nullptr);
  int score() const { return _score; }
  void setScore(int score);
  QColor colour() const { return bandColor(_score); }
  QString text() const;
  static QColor bandColor(int score);
  static constexpr qreal strokeWidth = 9;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int _score;
  qreal _size;
};

}  // namespace vaastu
