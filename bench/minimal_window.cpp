// The floor for the start-up benchmark: a plain Qt Widgets window that exits once it has
// painted its first frame, exactly as `vaastu --smoke` does.
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class FirstFrameLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (!_painted) {
      _painted = true;
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
  }

 private:
  bool _painted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstFrameLabel window(QStringLiteral("Hello"));
  window.resize(1280, 800);
  window.show();
  QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
  return app.exec();
}
