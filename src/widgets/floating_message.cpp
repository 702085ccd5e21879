#include "widgets/floating_message.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "theme.h"

namespace vaastu {
namespace {

constexpr int kBottomMargin = 24;
constexpr int kSideMargin = 16;
constexpr int kMaxWidth = 560;

// Keeps the message at the bottom centre of its window while the window is resized.
class MessageLabel : public QLabel {
 public:
  MessageLabel(const QString& text, QWidget* window) : QLabel(text, window) {
    setObjectName(QStringLiteral("snackBar"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setFont(textFont(TextStyle::BodyMedium, text));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
    window->installEventFilter(this);
    place();
  }

  void place() {
    QWidget* window = parentWidget();
    const int width = std::min(kMaxWidth, window->width() - 2 * kSideMargin);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - kBottomMargin, width,
                height);
    raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
      QTimer::singleShot(0, this, [this] { place(); });
    return false;
  }
};

}  // namespace

QLabel* showFloatingMessage(QWidget* anchor, const QString& text, int durationMs) {
  if (!anchor) return nullptr;
  QWidget* window = anchor->window();
  if (!window) return nullptr;
  for (QLabel* old :
       window->findChildren<QLabel*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly))
    old->deleteLater();
  auto* message = new MessageLabel(text, window);
  message->show();
  QTimer::singleShot(durationMs, message, [message] { message->deleteLater(); });
  return message;
}

}  // namespace vaastu
