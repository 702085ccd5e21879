/*
 * Builds the Aayadi tab. Edits to the length and breadth fields are written to the store on every
 * keystroke. Each store change then brings the fields back in line and shows either a hint, when a
 * size is not above 0, or the cards for aayadi(length, breadth). The verdict and calculation cards
 * are built once with their first result. After that they are updated in place by finding children
 * under the object names the build functions gave them, so those names must stay the same on both
 * sides.
 */
#include "screens/aayadi_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

#include "i18n/i18n.h"
#include "i18n/text_join.h"
#include "screens/screen_table.h"
#include "screens/zarvel_card.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/card_frame.h"
#include "widgets/hud_divider.h"
#include "widgets/hud_label.h"
#include "widgets/icons.h"
#include "widgets/kv_row.h"
#include "widgets/plain_card.h"
#include "widgets/quality_chip.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"
#include "widgets/tint_box.h"

namespace vaastu {

namespace {

// A text field under its small label.
QWidget* labelledField(const QString& label, QLineEdit* edit) {
  auto* box = new QWidget;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  auto* caption = hudLabel(label, TextStyle::LabelSmall, "secondary");
  caption->setWordWrap(true);
  // The buddy ties the caption to the field for keyboard focus, and the accessible name gives the
  // field the same label for assistive tools.
  caption->setBuddy(edit);
  col->addWidget(caption);
  col->addWidget(edit);
  edit->setAccessibleName(label);
  return box;
}

// "✓ text" / "✗ text": a test of the calculation and what it means.
QWidget* checkLine(bool ok, const QString& text, const QFont& font, const QString& name) {
  auto* row = new QWidget;
  row->setObjectName(name);
  // The outcome is kept on the row as a property, so it can be read back without looking at the
  // icon.
  row->setProperty("ok", ok);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  line->setSpacing(8);
  const QColor colour(ok ? hud::good : hud::bad);
  auto* icon = iconLabel(ok ? "check_circle" : "cancel", 16, readableTextColour(colour));
  icon->setObjectName(QStringLiteral("checkIcon"));
  // Remembers which icon is drawn, so setCheckLine can skip repainting when the outcome has not
  // changed.
  icon->setProperty("icon", ok ? QStringLiteral("check_circle") : QStringLiteral("cancel"));
  line->addWidget(icon, 0, Qt::AlignTop);
  auto* label = wrapLabel(text, TextStyle::BodySmall);
  label->setFont(font);
  label->setObjectName(QStringLiteral("checkText"));
  line->addWidget(label, 1);
  return row;
}

// Points a check line built by checkLine at another outcome.
void setCheckLine(QWidget* row, bool ok, const QString& text) {
  row->setProperty("ok", ok);
  const char* name = ok ? "check_circle" : "cancel";
  // The row must have come from checkLine: these lookups depend on the "checkIcon" and "checkText"
  // names it gave.
  auto* icon = row->findChild<QLabel*>(QStringLiteral("checkIcon"));
  // The pixmap is repainted only when the outcome flips. The text is set every time.
  if (icon->property("icon").toString() != QLatin1String(name)) {
    icon->setPixmap(iconPixmap(name, 16, readableTextColour(QColor(ok ? hud::good : hud::bad))));
    icon->setProperty("icon", QString::fromLatin1(name));
  }
  row->findChild<QLabel*>(QStringLiteral("checkText"))->setText(text);
}

QString aayaText(bool ok) {
  return ok ? tq("Aaya exceeds Vyaya — good.") : tq("Aaya must exceed Vyaya — adjust the size.");
}

QString yoniText(const AayadiResult& r) {
  return tq("Yoni") + QStringLiteral(": ") +
         joinOnce(tq(r.yoni), QStringLiteral(" — "), tq(r.yoniDesc));
}

}  // namespace

double AayadiScreen::parseFeet(const QString& text) {
  bool ok = false;
  // Example: " 12.5 " trims and parses to 12.5, and "abc" fails to parse and gives 0. A parsed
  // infinity or NaN fails isfinite and also gives 0.
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0.0;
}

QString AayadiScreen::feetText(double feet) {
  // NaN fails isfinite, and 0 or a negative size fails the second test, so all of them show as
  // "0".
  if (!std::isfinite(feet) || feet <= 0) return QStringLiteral("0");
  // Example: 40 gives "40.00". Zeros are chopped to "40.", and the point stops the loop, so the
  // integer's own zero survives; the point is then dropped to give "40". 0.004 gives "0.00", which
  // becomes "0." and then "0".
  QString text = QString::number(feet, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

AayadiScreen::AayadiScreen(VaastuStore* store, QWidget* parent)
    : TabBody({}, parent), _store(store) {
  setObjectName(QStringLiteral("screen_aayadi"));

  // The fields show the stored sizes, to two decimals at most, and follow a change made
  // elsewhere (a link, the shared profile, Reset) unless the user is typing in them.
  static const QRegularExpression number(QStringLiteral("[0-9]*\\.?[0-9]{0,2}"));
  auto makeField = [this](double stored, const char* name) {
    auto* edit = new QLineEdit(feetText(stored));
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new QRegularExpressionValidator(number, edit));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setClearButtonEnabled(false);
    // textEdited fires only for the user's edits, not for setText. So _syncField writing into a
    // field does not feed back into the store.
    connect(edit, &QLineEdit::textEdited, this, &AayadiScreen::_edited);
    return edit;
  };
  // Without a store both fields start at "0" and the hint is shown.
  _length = makeField(_store ? _store->aayadiLength() : 0, "aayadi.length");
  _breadth = makeField(_store ? _store->aayadiBreadth() : 0, "aayadi.breadth");

  auto* fields = new QWidget;
  auto* row = new QHBoxLayout(fields);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(labelledField(tq("Length (ft)"), _length), 1);
  row->addWidget(labelledField(tq("Breadth (ft)"), _breadth), 1);
  auto* input = new SectionCard(tq("Building dimensions (feet)"), "straighten", fields);
  input->setObjectName(QStringLiteral("aayadi.inputCard"));
  addWidget(input);

  auto* results = new QWidget;
  results->setObjectName(QStringLiteral("aayadi.results"));
  _resultLayout = new QVBoxLayout(results);
  _resultLayout->setContentsMargins(0, 0, 0, 0);
  _resultLayout->setSpacing(4);
  addWidget(results);
  // The card linking to the floor-plan app goes after the results.
  addWidget(new ZarvelCard(_store));

  if (_store) connect(_store, &VaastuStore::changed, this, &AayadiScreen::_update);
  // Run once now, so the fields and the results match the stored sizes before any change signal
  // arrives.
  _update();
}

void AayadiScreen::_edited() {
  // Both sizes are written together from the current text of both fields. An empty or unparsable
  // field stores 0, and the next update shows the hint.
  if (_store) _store->setAayadi(parseFeet(_length->text()), parseFeet(_breadth->text()));
}

void AayadiScreen::_syncField(QLineEdit* field, double stored) {
  // Typed text that means the stored number ("42.", "") stays as typed.
  if (field->hasFocus() && field->isModified()) return;
  // Comparing display forms: with 42 stored, typed "42." shows as "42", the same as the stored
  // value, so the typed text is kept.
  if (feetText(parseFeet(field->text())) == feetText(stored)) return;
  // setText also clears the field's modified flag, so the next update may rewrite it.
  field->setText(feetText(stored));
}

void AayadiScreen::_update() {
  const double length = _store ? _store->aayadiLength() : 0;
  const double breadth = _store ? _store->aayadiBreadth() : 0;
  _syncField(_length, length);
  _syncField(_breadth, breadth);
  // Written so that NaN also counts as "not above 0".
  if (!(length > 0) || !(breadth > 0)) {
    // The two result cards are made together, so _verdictCard being set means _calcCard exists
    // too.
    if (_verdictCard) {
      _verdictCard->hide();
      _calcCard->hide();
    }
    // _hint is passed as it stands; once both sizes are above 0 it is hidden again below.
    showHint(_hint, _resultLayout, tq("Enter length and breadth to check the dimensions."),
             QStringLiteral("aayadi.hint"));
    return;
  }
  if (_hint) _hint->hide();
  _showResult(aayadi(length, breadth));
}

void AayadiScreen::_showResult(const AayadiResult& r) {
  // Typing changes numbers, not the cards: a keystroke costs a few texts.
  if (!_verdictCard) {
    // The first result builds both cards already filled from r, so none of the updates below are
    // needed.
    _verdictCard = _buildVerdictCard(r);
    _resultLayout->addWidget(_verdictCard);
    _calcCard = _buildCalculationCard(r);
    _resultLayout->addWidget(_calcCard);
    return;
  }
  _verdictCard->show();
  _calcCard->show();

  // Each lookup below depends on an object name set in _buildVerdictCard or _buildCalculationCard.
  auto* card = _verdictCard->findChild<TintedCard*>(QStringLiteral("aayadi.verdictCard"));
  const QColor colour = qualityColor(r.band);
  card->setTint(colour);
  // The verified icon appears only when both the Aaya and the Yoni tests pass, and the info icon
  // otherwise, the same rule the build step uses.
  const char* iconName = r.aayaOk && r.yoniOk ? "verified" : "info";
  auto* icon = card->findChild<QLabel*>(QStringLiteral("aayadi.verdictIcon"));
  // The icon and colour properties remember what the pixmap shows, so it is repainted only when
  // either one changes.
  if (icon->property("icon").toString() != QLatin1String(iconName) ||
      icon->property("colour").value<QColor>() != colour) {
    icon->setPixmap(iconPixmap(iconName, 34, readableTextColour(colour)));
    icon->setProperty("icon", QString::fromLatin1(iconName));
    icon->setProperty("colour", colour);
  }
  card->findChild<QualityChip*>()->setLabel(qs(r.band));
  auto* verdict = card->findChild<QLabel*>(QStringLiteral("aayadi.verdict"));
  if (verdict->text() != tq(r.verdict)) verdict->setText(tq(r.verdict));

  // Each KV is found by the object name _buildCalculationCard gave it.
  auto setValue = [this](const char* name, const QString& value) {
    _calcCard->findChild<KV*>(QString::fromLatin1(name))->setValue(value);
  };
  setValue("aayadi.area", QString::number(r.area));
  setValue("aayadi.aaya", QString::number(r.aaya));
  setValue("aayadi.vyaya", QString::number(r.vyaya));
  // The suffixes match the ones addCount used when building, so a nakshatra of 5 reads "5 / 27"
  // either way.
  setValue("aayadi.nakshatra", QString::number(r.nakshatra) + QStringLiteral(" / 27"));
  setValue("aayadi.vara", QString::number(r.vara) + QStringLiteral(" / 7"));
  setValue("aayadi.tithi", QString::number(r.tithi) + QStringLiteral(" / 15"));
  setCheckLine(_calcCard->findChild<QWidget*>(QStringLiteral("aayadi.aayaCheck")), r.aayaOk,
               aayaText(r.aayaOk));
  setCheckLine(_calcCard->findChild<QWidget*>(QStringLiteral("aayadi.yoniCheck")), r.yoniOk,
               yoniText(r));
}

QWidget* AayadiScreen::_buildVerdictCard(const AayadiResult& result) {
  // The card is tinted with the band's quality colour, and the icon is drawn in the readable text
  // colour for that tint.
  const QColor colour = qualityColor(result.band);
  auto* card = new TintedCard(colour);
  card->setObjectName(QStringLiteral("aayadi.verdictCard"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(18, 16, 18, 16);
  row->setSpacing(14);
  const bool verified = result.aayaOk && result.yoniOk;
  const char* iconName = verified ? "verified" : "info";
  auto* icon = iconLabel(iconName, 34, readableTextColour(colour));
  icon->setObjectName(QStringLiteral("aayadi.verdictIcon"));
  icon->setProperty("icon", QString::fromLatin1(iconName));
  // These properties let _showResult tell whether the pixmap needs repainting.
  icon->setProperty("colour", colour);
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  col->setSpacing(6);
  col->addWidget(new QualityChip(qs(result.band)), 0, Qt::AlignLeft);
  auto* verdict = wrapLabel(tq(result.verdict), TextStyle::BodyMedium);
  verdict->setObjectName(QStringLiteral("aayadi.verdict"));
  col->addWidget(verdict);
  row->addLayout(col, 1);
  return alignedCard(card);
}

QWidget* AayadiScreen::_buildCalculationCard(const AayadiResult& r) {
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(6);

  // The area row is built with an extra true flag that the other value rows do not get.
  auto* area = new KV(tq("Area (sq ft)"), QString::number(r.area), true);
  area->setObjectName(QStringLiteral("aayadi.area"));
  col->addWidget(area);
  auto* pair = new QHBoxLayout;
  pair->setSpacing(12);
  auto* aaya = new KV(tq("Aaya (income)"), QString::number(r.aaya));
  aaya->setObjectName(QStringLiteral("aayadi.aaya"));
  auto* vyaya = new KV(tq("Vyaya (expense)"), QString::number(r.vyaya));
  vyaya->setObjectName(QStringLiteral("aayadi.vyaya"));
  pair->addWidget(aaya, 1);
  pair->addWidget(vyaya, 1);
  col->addLayout(pair);

  // The line's own text is passed to textFont along with the style, and the Yoni line below does
  // the same with hudFont.
  const QString aayaLine = aayaText(r.aayaOk);
  col->addWidget(checkLine(r.aayaOk, aayaLine, textFont(TextStyle::BodySmall, aayaLine),
                           QStringLiteral("aayadi.aayaCheck")));
  col->addSpacing(2);
  col->addWidget(hudDivider());
  col->addSpacing(2);
  const QString yoniLine = yoniText(r);
  // The Yoni line uses a 14-point, weight 600 font, unlike the Aaya line's body style.
  col->addWidget(checkLine(r.yoniOk, yoniLine, hudFont(14, 600, 0, yoniLine),
                           QStringLiteral("aayadi.yoniCheck")));

  // addCount captures col by reference and is used only while this function builds the card.
  auto addCount = [&](std::string_view label, int value, const char* of, const char* name) {
    auto* kv = new KV(tq(label), QString::number(value) + QString::fromLatin1(of));
    kv->setObjectName(QString::fromLatin1(name));
    col->addWidget(kv);
  };
  addCount("Nakshatra", r.nakshatra, " / 27", "aayadi.nakshatra");
  addCount("Vara (weekday)", r.vara, " / 7", "aayadi.vara");
  addCount("Tithi", r.tithi, " / 15", "aayadi.tithi");

  auto* card = new SectionCard(tq("Shadvarga"), "calculate", body);
  card->setObjectName(QStringLiteral("aayadi.calcCard"));
  return card;
}

QWidget* makeAayadiScreen(ScreenContext& context) {
  // The screen takes only the context's vaastu store.
  return new AayadiScreen(context.vaastu);
}

}  // namespace vaastu
