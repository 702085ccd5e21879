#pragma once
// The one expandable card: a pressable header (a leading icon or emoji, the title, an optional
// subtitle and a chevron) over a body that shows only while the card is expanded. The plan's
// weeks, the Rooms and Remedies guides and the sections of the audit editor are all one.
#include <QFrame>
#include <QString>
#include <functional>
#include <string_view>

#include "widgets/card_button.h"
#include "widgets/hud_panel.h"
#include "widgets/paint_ahead.h"

class QLabel;
class QVBoxLayout;

namespace vaastu {

class EmojiLabel;

// The header row of an ExpandableCard. Click, Space or Enter toggles it; checked while
// expanded. Its text and accessible name are the title; its accessible description is the
// subtitle.
class ExpandHeader : public CardButton {
  Q_OBJECT
 public:
  explicit ExpandHeader(const QString& title, QWidget* parent = nullptr);

  // A Material icon in `colour` before the title.
  void setLeading(std::string_view icon, const QColor& colour);
  // A colour emoji before the title.
  void setLeadingEmoji(std::string_view emoji);
  QString leadingIcon() const { return _leadingName; }

  // The line under the title, in the secondary text colour unless given one; hidden while
  // empty.
  void setSubtitle(const QString& subtitle, const QColor& colour = QColor());
  QString subtitle() const;
  // Shows `widget` under the title in place of the subtitle line (a text cut to some lines).
  void setSubtitleWidget(QWidget* widget);
  // Shows the subtitle only while the card is collapsed: for cards whose body says the same
  // at more length.
  void setSubtitleWhileCollapsed(bool onlyThen);

  QLabel* titleLabel() const { return _title; }
  QLabel* subtitleLabel() const { return _subtitle; }

 private:
  EmojiLabel* _leading;
  QString _leadingName;
  QColor _leadingColour;
  QLabel* _title;
  QLabel* _subtitle;
  QWidget* _subtitleWidget = nullptr;
  bool _subtitleCollapsedOnly = false;
  void _syncSubtitle();
  QVBoxLayout* _texts;
  QLabel* _chevron;
};

class ExpandableCard : public QFrame, public PaintsAhead {
  Q_OBJECT
 public:
  // Card: the theme's card surface, for cards in a list. Panel: the HUD panel of the section
  // cards, for a section of a page.
  enum class Frame { Card, Panel };

  explicit ExpandableCard(const QString& title, Frame frame = Frame::Card,
                          QWidget* parent = nullptr);
  ExpandHeader* header() const { return _header; }
  QWidget* body() const { return _body; }
  QVBoxLayout* bodyLayout() const { return _bodyLayout; }
  bool isExpanded() const;
  void setExpanded(bool expanded);
  // Fills the body the first time the card is expanded (at once when it already is), so a
  // long list of collapsed cards costs only its headers.
  void setBodyBuilder(std::function<void()> build);

  // Starts rendering the glow when it is not kept yet.
  void paintAhead() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _buildBody();

  Frame _frame;
  ExpandHeader* _header;
  std::function<void()> _bodyBuilder;
  QWidget* _body;
  QVBoxLayout* _bodyLayout;
};

}  // namespace vaastu
