/*
 * Edits one property checklist on a full page. The editor works on a deep copy of the record: the
 * name, the rental switch, essential chips, a rating row for each checklist point, and notes. Each
 * edit changes the copy and calls _save. _save trims the texts, upserts the shared copy into the
 * store and calls _refresh. _refresh pushes the copy back into every widget, rescores it with
 * scoreOf, and builds the score card and the two call-outs on first need inside the results
 * column. Deleting needs confirmation and sets _deleting so that later edits are ignored.
 */
#include "screens/property_editor.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/practice_reports.h"
#include "i18n/i18n.h"
#include "screens/practice_widgets.h"
#include "store/practice_store.h"
#include "theme/theme.h"
#include "utils/when_done.h"
#include "widgets/card_frame.h"
#include "widgets/confirm_dialog.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_divider.h"
#include "widgets/hud_label.h"
#include "widgets/hud_switch.h"
#include "widgets/icons.h"
#include "widgets/score_card.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {

PropertyEditor::PropertyEditor(std::shared_ptr<const PracticeData> data, PracticeStore* store,
                               const PropertyEval& property, QWidget* window)
    : FullPage(QString(), window),
      _data(std::move(data)),
      _store(store),
      // The working copy shares nothing with the record handed in.
      _p(std::make_shared<PropertyEval>(PropertyEval::fromJson(property.toJson()))) {
  setObjectName(QStringLiteral("propertyEditor"));
  // Any kind other than "plot" gets the flat title.
  setTitle(tq(_p->kind == "plot" ? "Plot checklist" : "Flat checklist"));
  // _refresh shows the Delete action only once the record is in the store.
  _delete = addAction("delete_outline", tq("Delete"), QStringLiteral("editor.delete"),
                      [this] { requestDelete(); });

  _body = new TabBody;
  _body->setObjectName(QStringLiteral("editor.body"));
  // The results column sits between the identity card and the essentials. _refresh fills it with
  // the score card and the call-outs.
  _body->addWidget(_buildIdentityCard());
  auto* results = new QWidget;
  results->setObjectName(QStringLiteral("editor.results"));
  _resultLayout = new QVBoxLayout(results);
  _resultLayout->setContentsMargins(0, 0, 0, 0);
  _resultLayout->setSpacing(4);
  _body->addWidget(results);
  _body->addWidget(_buildEssentialsCard());
  _body->addWidget(_buildPointsCard());
  _body->addWidget(_buildNotesCard());
  setBody(_body);
  // Runs once here to build the score card and set every widget from the copy.
  _refresh();
}

QWidget* PropertyEditor::_buildIdentityCard() {
  auto* card = plainCardFrame();
  card->setObjectName(QStringLiteral("editor.identity"));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(16, 14, 16, 14);
  col->setSpacing(6);

  auto* label = hudLabel(tq("Name or address"), TextStyle::LabelSmall, "secondary");
  label->setWordWrap(true);
  col->addWidget(label);
  _name = new QLineEdit(QString::fromStdString(_p->name));
  _name->setObjectName(QStringLiteral("editor.name"));
  _name->setAccessibleName(tq("Name or address"));
  _name->setPlaceholderText(tq("Name or address"));
  _name->addAction(icon("home", 18, currentHudTheme().onSurfaceVariant),
                   QLineEdit::LeadingPosition);
  _name->setClearButtonEnabled(false);
  label->setBuddy(_name);
  // textEdited fires only on user edits, so setting the text in code does not cause a save.
  connect(_name, &QLineEdit::textEdited, this, [this] { _save(); });
  col->addWidget(_name);
  col->addSpacing(8);
  col->addWidget(hudDivider());
  col->addSpacing(4);

  _rental = new HudSwitch(tq("I am renting, not buying"));
  _rental->setObjectName(QStringLiteral("editor.rental"));
  _rental->setChecked(_p->rental);
  auto* row = new ClickRow(_rental);
  row->setObjectName(QStringLiteral("editor.rentalRow"));
  auto* r = new QHBoxLayout(row);
  r->setContentsMargins(0, 4, 0, 4);
  r->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  auto* title = hudLabel(tq("I am renting, not buying"), TextStyle::BodyLarge);
  title->setWordWrap(true);
  // Clicks on either text pass through to the row, which toggles the switch.
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(title);
  _rentalNote = hudLabel(tq(_data->rentalNote()), TextStyle::BodySmall, "secondary");
  _rentalNote->setObjectName(QStringLiteral("editor.rentalNote"));
  _rentalNote->setWordWrap(true);
  _rentalNote->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(_rentalNote);
  r->addLayout(texts, 1);
  r->addWidget(_rental, 0, Qt::AlignVCenter);
  connect(_rental, &QAbstractButton::toggled, this, [this](bool on) {
    // When the switch only echoes the current value, as after _refresh's setChecked, nothing is
    // saved a second time.
    if (_p->rental == on) return;
    _p->rental = on;
    _save();
  });
  col->addWidget(row);
  return alignedCard(card);
}

QWidget* PropertyEditor::_buildEssentialsCard() {
  auto* body = new QWidget;
  auto* flow = new FlowLayout(8, 8, body);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const std::string& e : _data->essentials()) {
    auto* chip = new QPushButton(tq(e));
    // Chips are named by position. _refresh matches chip i to essentials()[i], so both must keep
    // the same order.
    chip->setObjectName(QStringLiteral("editor.essential.%1").arg(_essentialChips.size()));
    chip->setProperty("chip", true);
    chip->setCheckable(true);
    chip->setChecked(_p->essentials.contains(e));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setAccessibleName(tq(e));
    // clicked gives the new checked state. The essential's text is added to or removed from the
    // set.
    connect(chip, &QPushButton::clicked, this, [this, e](bool on) {
      if (on)
        _p->essentials.insert(e);
      else
        _p->essentials.erase(e);
      _save();
    });
    flow->addWidget(chip);
    _essentialChips.append(chip);
  }
  auto* card = new SectionCard(tq("First, the essentials"), "verified", body);
  card->setObjectName(QStringLiteral("editor.essentials"));
  return card;
}

QWidget* PropertyEditor::_buildPointsCard() {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  bool first = true;
  for (const ChecklistPoint& item : _data->checklist(_p->kind)) {
    const std::string key = item.key;
    const QString qkey = qs(key);
    // A divider goes between points but never before the first one.
    if (!first) {
      col->addSpacing(6);
      col->addWidget(hudDivider());
      col->addSpacing(6);
    }
    first = false;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("editor.item.") + qkey);
    auto* b = new QVBoxLayout(block);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    const QString text = tq(item.text);
    auto* textLabel = wrapLabel(text, TextStyle::BodyMedium);
    textLabel->setFont(hudFont(14, 600, 0, text));
    textLabel->setObjectName(QStringLiteral("itemText"));
    head->addWidget(textLabel, 1, Qt::AlignTop);
    auto* mark = iconLabel("priority_high", 18, QColor(hud::accent));
    mark->setObjectName(QStringLiteral("editor.highImpact.") + qkey);
    mark->setToolTip(tq("High impact"));
    mark->setAccessibleName(tq("High impact"));
    head->addWidget(mark, 0, Qt::AlignTop);
    _highImpact.insert(qkey, mark);
    b->addLayout(head);

    if (!item.hint.empty()) {
      auto* hintLabel =
          wrapLabel(tq(item.hint), TextStyle::BodySmall, currentHudTheme().onSurfaceVariant);
      hintLabel->setObjectName(QStringLiteral("itemHint"));
      b->addWidget(hintLabel);
    }

    auto* segments = new QHBoxLayout;
    segments->setSpacing(6);
    QList<QPushButton*> buttons;
    for (const Rating& rating : _data->ratings()) {
      const std::string rkey = rating.key;
      const QString label = tq(rating.label);
      auto* seg = new QPushButton(label);
      seg->setObjectName(QStringLiteral("editor.rate.") + qkey + QLatin1Char('.') + qs(rkey));
      seg->setProperty("segment", true);
      seg->setCheckable(true);
      // The segments are not auto-exclusive. _rate keeps at most one rating per point, and
      // _refresh checks only the stored one, so clicking the checked segment clears it.
      seg->setAutoExclusive(false);
      seg->setCursor(Qt::PointingHandCursor);
      seg->setAccessibleName(text + QStringLiteral(": ") + label);
      // The rating key is kept on the button so that _refresh and ratingButton can match buttons
      // to stored ratings.
      seg->setProperty("ratingKey", qs(rkey));
      seg->setMinimumWidth(72);
      connect(seg, &QPushButton::clicked, this, [this, key, rkey] { _rate(key, rkey); });
      segments->addWidget(seg);
      buttons.append(seg);
    }
    segments->addStretch(1);
    _ratingButtons.insert(qkey, buttons);
    b->addLayout(segments);
    col->addWidget(block);
  }
  auto* card = new SectionCard(tq("Vaastu points"), "fact_check", body);
  card->setObjectName(QStringLiteral("editor.points"));
  return card;
}

QWidget* PropertyEditor::_buildNotesCard() {
  _notes = new QPlainTextEdit;
  _notes->setObjectName(QStringLiteral("editor.notes"));
  _notes->setAccessibleName(tq("Notes"));
  _notes->setPlaceholderText(tq("Notes"));
  _notes->setTabChangesFocus(true);
  _notes->setPlainText(QString::fromStdString(_p->notes));
  // Two to five lines high.
  const int line = QFontMetrics(_notes->font()).lineSpacing();
  // Twice the frame width plus 8, plus 2. For example, a frame width of 1 and a line spacing of 17
  // give frame 20, so the height runs from 54 to 105.
  const int frame = 2 * (_notes->frameWidth() + 8) + 2;
  _notes->setMinimumHeight(2 * line + frame);
  _notes->setMaximumHeight(5 * line + frame);
  _notes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Connected after setPlainText, so filling the field at construction does not trigger a save.
  connect(_notes, &QPlainTextEdit::textChanged, this, [this] { _save(); });
  auto* card = new SectionCard(tq("Notes"), "edit_note", _notes);
  card->setObjectName(QStringLiteral("editor.notesCard"));
  return card;
}

void PropertyEditor::_rate(const std::string& itemKey, const std::string& ratingKey) {
  const auto it = _p->ratings.find(itemKey);
  // Choosing the selected rating again clears it.
  if (it != _p->ratings.end() && it->second == ratingKey)
    _p->ratings.erase(it);
  else
    _p->ratings[itemKey] = ratingKey;
  _save();
}

void PropertyEditor::_save() {
  // Once a delete is under way or the page is dismissed, edits no longer reach the store.
  if (_deleting || isDismissed()) return;
  // The record gets the trimmed text; the fields keep what the user typed.
  _p->name = trimmed(_name->text().toStdString());
  _p->notes = trimmed(_notes->toPlainText().toStdString());
  // The store receives the same shared copy this editor keeps editing.
  if (_store) _store->upsertProperty(_p);
  _refresh();
}

ScoreRing* PropertyEditor::scoreRing() const {
  return _ring;
}

QString PropertyEditor::scoreText() const {
  if (!_band) return QString();
  // With no score the band is hidden, so the hint's text is returned instead.
  return _band->isHidden() ? _hint->text() : _band->text();
}

QString PropertyEditor::adviceText() const {
  return _advice && !_advice->isHidden() ? _advice->text() : QString();
}

Callout* PropertyEditor::hardLimitsCallout() const {
  // Each call-out is hidden through its wrapping host, so the host's visibility decides whether it
  // counts as shown.
  return _hardLimits && !_hardLimits->parentWidget()->isHidden() ? _hardLimits : nullptr;
}

Callout* PropertyEditor::fixablesCallout() const {
  return _fixables && !_fixables->parentWidget()->isHidden() ? _fixables : nullptr;
}

QPushButton* PropertyEditor::ratingButton(const std::string& itemKey,
                                          const std::string& ratingKey) const {
  // Returns null when the point or the rating key is not found.
  for (QPushButton* b : _ratingButtons.value(qs(itemKey)))
    if (b->property("ratingKey").toString() == qs(ratingKey)) return b;
  return nullptr;
}

void PropertyEditor::_refresh() {
  bool stored = false;
  // The record counts as stored when some entry in the store has the same id.
  if (_store)
    for (const auto& p : _store->properties())
      if (p && p->id == _p->id) stored = true;
  _delete->setVisible(stored);

  _rentalNote->setVisible(_p->rental);
  // The switch is set only on a difference, so no toggle is emitted for nothing.
  if (_rental->isChecked() != _p->rental) _rental->setChecked(_p->rental);
  for (int i = 0; i < _essentialChips.size(); ++i) {
    const auto& all = _data->essentials();
    // Guards against more chips than current essentials.
    if (i < static_cast<int>(all.size()))
      _essentialChips[i]->setChecked(_p->essentials.contains(all[i]));
  }

  for (const ChecklistPoint& item : _data->checklist(_p->kind)) {
    const std::string& key = item.key;
    if (QLabel* mark = _highImpact.value(qs(key))) mark->setVisible(isHighImpact(item, _p->rental));
    const auto rated = _p->ratings.find(key);
    for (QPushButton* b : _ratingButtons.value(qs(key)))
      b->setChecked(rated != _p->ratings.end() &&
                    b->property("ratingKey").toString() == qs(rated->second));
  }

  // The score card and the call-outs follow every change.
  ChecklistScore score;
  // If scoring throws PracticeError, the default score is used instead: no value, which shows the
  // hint, and no keys, which hides both call-outs.
  try {
    score = scoreOf(*_data, *_p);
  } catch (const PracticeError&) {
    score = ChecklistScore{};
  }

  // The score card is built once. It is added while the results column is still empty, so it sits
  // at index 0.
  if (!_scoreCard) {
    auto* card = plainCardFrame();
    card->setObjectName(QStringLiteral("editor.scoreCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(16);
    _ring = new ScoreRing(0, 76);
    _ring->setObjectName(QStringLiteral("editor.scoreRing"));
    row->addWidget(_ring, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    _hint = hudLabel(tq("Rate the points below"), TextStyle::BodyMedium, "secondary");
    _hint->setObjectName(QStringLiteral("editor.hint"));
    _hint->setWordWrap(true);
    texts->addWidget(_hint);
    _band = hudLabel(QString(), TextStyle::TitleMedium);
    _band->setObjectName(QStringLiteral("editor.band"));
    _band->setWordWrap(true);
    texts->addWidget(_band);
    _advice = wrapLabel(QString(), TextStyle::BodySmall, currentHudTheme().onSurfaceVariant);
    _advice->setObjectName(QStringLiteral("editor.advice"));
    texts->addWidget(_advice);
    row->addLayout(texts, 1);
    _scoreCard = card;
    _resultLayout->addWidget(alignedCard(card));
  }
  // With no score the ring shows 0, and the hint replaces the band and the advice.
  _ring->setScore(score.score.value_or(0));
  _hint->setVisible(!score.score);
  _band->setVisible(score.score.has_value());
  _advice->setVisible(score.score.has_value());
  if (score.score) {
    const QString band = tq(score.band);
    setLabelText(_band, band, textFont(TextStyle::TitleMedium, band));
    const QString advice = tq(_data->bandAdvice(score.band));
    setLabelText(_advice, advice, textFont(TextStyle::BodySmall, advice));
  }
  // The card's accessible name is built from the ring's text and is replaced only when it changes.
  const QString cardName = tq("Score") + QStringLiteral(": ") + _ring->text();
  if (_scoreCard->accessibleName() != cardName) _scoreCard->setAccessibleName(cardName);

  // Builds one bullet line for each key, using that point's text. A call-out is created only when
  // its first key appears. After that the host is shown or hidden, and empty keys leave the old
  // lines in place.
  auto showCallout = [&](Callout*& callout, const std::vector<std::string>& keys, QRgb colour,
                         std::string_view iconName, std::string_view title, const char* name) {
    QStringList lines;
    for (const std::string& k : keys)
      lines << QStringLiteral("• ") + tq(itemText(*_data, _p->kind, k));
    if (!callout && !keys.empty()) {
      callout = new Callout(QColor(colour), iconName, tq(title), lines);
      callout->setObjectName(QLatin1String(name));
      QWidget* host = alignedCard(callout);
      // Hard limits stay above the fixables whichever came first.
      _resultLayout->insertWidget(
          name == std::string_view("editor.hardLimits") ? 1 : _resultLayout->count(), host);
    }
    if (!callout) return;
    if (!keys.empty()) callout->setLines(lines);
    callout->parentWidget()->setVisible(!keys.empty());
  };
  showCallout(_hardLimits, score.hardLimits, hud::bad, "report", "Hard limits — think twice",
              "editor.hardLimits");
  showCallout(_fixables, score.fixables, hud::caution, "healing", "Fixable with remedies",
              "editor.fixables");
}

// self guards against the editor being destroyed while the dialog is open. The flags are checked
// again in the callback because the state may change while the dialog is waiting for an answer.
void PropertyEditor::requestDelete() {
  if (_deleting || isDismissed()) return;
  QPointer<PropertyEditor> self(this);
  askToConfirm(this, tq("Delete this property?"), QString(), tq("Delete"), [self](bool yes) {
    if (!yes || !self || self->isDismissed() || self->_deleting) return;
    // Set before the removal starts, so _save ignores any further edits and a second delete
    // request is refused.
    self->_deleting = true;
    if (!self->_store) {
      self->dismiss();
      return;
    }
    // With a store, the page is dismissed from the callback handed to whenDone along with the
    // removal, if it is still open by then.
    whenDone(self->_store->removeProperty(self->_p->id), self.data(), [self] {
      if (self && !self->isDismissed()) self->dismiss();
    });
  });
}

}  // namespace vaastu
