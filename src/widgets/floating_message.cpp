#include "widgets/floating_message.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "i18n/i18n.h"
#include "theme/theme.h"
#include "widgets/icons.h"

namespace vaastu {
namespace {

constexpr int kBottomMargin = 24;
constexpr int kSideMargin = 16;
constexpr int kMaxWidth = 560;

// Keeps a message at the bottom centre of its window while the window is resized.
template <typename Base>
class BottomMessage : public Base {
 public:
  explicit BottomMessage(QWidget* window) : Base(window) {
    this->setObjectName(QStringLiteral("snackBar"));
    this->setAttribute(Qt::WA_StyledBackground);
    window->installEventFilter(this);
  }

  void place() {
    QWidget* window = this->parentWidget();
    // The style gives the message its padding when it polishes it: measured before that, a
    // message would be sized to its bare text and the padding would then squeeze the text.
    this->ensurePolished();
    const int width = std::min(kMaxWidth, window->width() - 2 * kSideMargin);
    const int forWidth = this->heightForWidth(width);
    const int height = forWidth > 0 ? forWidth : this->sizeHint().height();
    this->setGeometry((window->width() - width) / 2, window->height() - height - kBottomMargin,
                      width, height);
    this->raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == this->parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
      QTimer::singleShot(0, this, [this] { place(); });
    return false;
  }
  bool event(QEvent* event) override {
    // A new look or font changes the padding or the text's height.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
      QTimer::singleShot(0, this, [this] { place(); });
    return Base::event(event);
  }
};

// A message that only informs: the mouse goes through it. A newer message takes over the one
// on screen (its text and its time), so lookups always find the current text.
class MessageLabel : public BottomMessage<QLabel> {
 public:
  explicit MessageLabel(QWidget* window) : BottomMessage<QLabel>(window) {
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setSingleShot(true);
    QObject::connect(&_timer, &QTimer::timeout, this, [this] {
      hide();
      deleteLater();
    });
  }

  // At least the height of the wrapped text as it is drawn, inside the style's padding (the
  // label's own measure can come out a pixel short for scripts with tall vowel signs).
  int heightForWidth(int width) const override {
    const QRect inner = contentsRect();
    const int padX = this->width() - inner.width();
    const int padY = this->height() - inner.height();
    const QRect drawn = fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - padX), 100000),
                                                   int(alignment()) | Qt::TextWordWrap, text());
    return std::max(QLabel::heightForWidth(width), drawn.height() + padY);
  }

  void showText(const QString& text, int durationMs) {
    setText(text);
    setFont(textFont(TextStyle::BodyMedium, text));
    setAccessibleName(text);
    place();
    show();
    _timer.start(durationMs);
  }

 private:
  QTimer _timer;
};

// A message with buttons; Escape dismisses it while it has the focus.
class ActionMessage : public BottomMessage<QFrame> {
 public:
  ActionMessage(const QString& text, QWidget* window) : BottomMessage<QFrame>(window) {
    setAccessibleName(text);
    setAccessibleDescription(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("snackBar.text"));
    label->setWordWrap(true);
    label->setFont(textFont(TextStyle::BodyMedium, text));
    row->addWidget(label, 1);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      deleteLater();
      return;
    }
    QFrame::keyPressEvent(event);
  }
};

// Removes the message shown in `window`, if any.
void removeMessages(QWidget* window) {
  for (QWidget* old :
       window->findChildren<QWidget*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly))
    old->deleteLater();
}

}  // namespace

QWidget* showActionMessage(QWidget* anchor, const QString& text, const QString& actionLabel,
                           std::function<void()> onAction, int durationMs, bool persistent) {
  if (!anchor) return nullptr;
  QWidget* window = anchor->window();
  if (!window) return nullptr;
  removeMessages(window);
  auto* message = new ActionMessage(text, window);
  auto* row = static_cast<QHBoxLayout*>(message->layout());

  auto* action = new QPushButton(actionLabel);
  action->setObjectName(QStringLiteral("snackBar.action"));
  action->setProperty("variant", QStringLiteral("text"));
  action->setAccessibleName(actionLabel);
  action->setCursor(Qt::PointingHandCursor);
  row->addWidget(action, 0, Qt::AlignVCenter);
  QObject::connect(action, &QPushButton::clicked, message, [message, onAction] {
    message->hide();
    message->deleteLater();
    if (onAction) onAction();
  });

  auto* close = new QToolButton;
  close->setObjectName(QStringLiteral("snackBar.close"));
  close->setIcon(icon("close", 18, currentHudTheme().snackText));
  close->setAutoRaise(true);
  close->setToolTip(tq("Close"));
  close->setAccessibleName(tq("Close"));
  close->setCursor(Qt::PointingHandCursor);
  row->addWidget(close, 0, Qt::AlignVCenter);
  QObject::connect(close, &QToolButton::clicked, message, [message] {
    message->hide();
    message->deleteLater();
  });

  message->place();
  message->show();
  if (!persistent) QTimer::singleShot(durationMs, message, [message] { message->deleteLater(); });
  return message;
}

QLabel* showFloatingMessage(QWidget* anchor, const QString& text, int durationMs) {
  if (!anchor) return nullptr;
  QWidget* window = anchor->window();
  if (!window) return nullptr;
  MessageLabel* message = nullptr;
  for (QWidget* old :
       window->findChildren<QWidget*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly)) {
    auto* label = dynamic_cast<MessageLabel*>(old);
    if (label && !message && !label->isHidden())
      message = label;
    else
      old->deleteLater();
  }
  if (!message) message = new MessageLabel(window);
  message->showText(text, durationMs);
  return message;
}

}  // namespace vaastu
