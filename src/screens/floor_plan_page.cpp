/*
 * Wraps the drawing canvas in a page that opens, keeps and exports plan images and turns the room
 * markers into direction codes. An image comes in through the file dialog, the open shortcut or a
 * drop, is copied into the app's folder under a name taken from its content, and the canvas state
 * is saved through the floor-plan store when an edit finishes. Every canvas edit writes each
 * marker's sector code into the Vaastu store's analyzer placements, with `_writing` set so that
 * the store's own change signal does not feed back. When the store changes from elsewhere, markers
 * whose room no longer carries their sector are dropped. The side panel of score, rooms, plan and
 * zone-area cards is rebuilt from the canvas state and the store after each of these steps.
 */
#include "screens/floor_plan_page.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/vaastu.h"
#include "i18n/i18n.h"
#include "platform/platform.h"
#include "screens/analyzer_screen.h"
#include "screens/floor_plan_canvas.h"
#include "screens/zone_areas_card.h"
#include "store/floor_plan_store.h"
#include "store/vaastu_store.h"
#include "theme/theme.h"
#include "widgets/check_button.h"
#include "widgets/clear_layout.h"
#include "widgets/floating_message.h"
#include "widgets/flow_layout.h"
#include "widgets/hud_divider.h"
#include "widgets/hud_label.h"
#include "widgets/hud_switch.h"
#include "widgets/icon_text_button.h"
#include "widgets/icons.h"
#include "widgets/mark_line.h"
#include "widgets/quality_chip.h"
#include "widgets/score_card.h"
#include "widgets/score_ring.h"
#include "widgets/section_card.h"
#include "widgets/tab_body.h"

namespace vaastu {
namespace {

// One chooser for the whole process; while it is empty the real file dialogs are shown, and
// `setFileChooser` swaps in another function for every page.
FloorPlanPage::FileChooser& chooser() {
  static FloorPlanPage::FileChooser c;
  return c;
}

// Returns the chosen path, or an empty string when the dialog is cancelled; both dialogs start in
// the user's pictures folder.
QString askFile(QWidget* parent, bool saving) {
  if (chooser()) return chooser()(parent, saving);
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (saving)
    return QFileDialog::getSaveFileName(parent, tq("Export image…"),
                                        docs + QStringLiteral("/floor-plan.png"),
                                        tq("PNG image") + QStringLiteral(" (*.png)"));
  return QFileDialog::getOpenFileName(
      parent, tq("Open plan…"), docs,
      tq("Plan images") + QStringLiteral(" (*.png *.jpg *.jpeg *.webp *.bmp)"));
}

// The label is the toggle's buddy, so its mnemonic moves focus to the switch; the label takes the
// spare width and wraps, while the switch keeps its own size.
QWidget* switchRow(const QString& text, HudSwitch* toggle) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 2, 0, 2);
  auto* label = hudLabel(text, TextStyle::BodyMedium);
  label->setWordWrap(true);
  label->setBuddy(toggle);
  h->addWidget(label, 1);
  h->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

// A room of the list. Its name gives way (elided, whole in the tooltip) before its zone or
// "not placed" does, so every row keeps to the panel's width on one line; the page gives all
// rows one height, whatever their icons measure.
class RoomButton : public CheckButton {
 public:
  RoomButton() { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }
  void setParts(const QString& icon, const QString& name, const QString& status) {
    // `_refreshSide` calls this for every row on each refresh, so an unchanged row returns here
    // and causes no relayout.
    if (icon == _icon && name == _name && status == _status) return;
    _icon = icon;
    _name = name;
    _status = status;
    const QString full = fullText();
    setToolTip(full);
    if (accessibleName() != full) setAccessibleName(full);
    updateGeometry();
    _fit();
  }
  // The unelided text, used for the tooltip, the accessible name and the size hint.
  QString fullText() const { return _compose(_name); }

  // Measured on the full text, so the layout asks for room for the whole name; the page also takes
  // this height as the common row height.
  QSize sizeHint() const override {
    const QString full = fullText();
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text = full;
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt,
                                     fontMetrics().size(Qt::TextShowMnemonic, full), this);
  }
  // A small fixed minimum width lets a narrow panel elide the name instead of being pushed wider.
  QSize minimumSizeHint() const override { return QSize(96, sizeHint().height()); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    CheckButton::resizeEvent(event);
    _fit();
  }

 private:
  QString _compose(const QString& name) const {
    return _icon + QStringLiteral("  ") + name + QStringLiteral("  ·  ") + _status;
  }
  // Fits the text into the current width: the style's padding is measured with an empty label, and
  // only the name is shortened, so the icon and the status stay whole.
  void _fit() {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    const int padding =
        style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(), this).width();
    // Measured in the weight the style draws button texts in.
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    const QFontMetrics fm(f);
    const int room = width() - padding - 2;
    QString text = _compose(_name);
    // Example: a width of 200 and padding of 30 leave 168 px; if the whole text needs 190 and the
    // icon, separators and status alone need 100, the name is elided to 68 px.
    if (fm.horizontalAdvance(text) > room) {
      const int rest = fm.horizontalAdvance(_compose(QString()));
      text = _compose(fm.elidedText(_name, Qt::ElideRight, std::max(0, room - rest)));
    }
    // Setting only a changed text avoids a repaint and relayout on every resize.
    if (text != this->text()) setText(text);
  }

  QString _icon, _name, _status;
};

// A row of controls that wraps onto further lines when the panel is narrow.
QWidget* flowRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget;
  auto* flow = new FlowLayout(8, 8, row);
  flow->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) flow->addWidget(w);
  return row;
}

// A plan image is read whole and decoded once, with the decoder's own size guard.
QImage decodeImage(const QByteArray& bytes, QByteArray* format = nullptr) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Orientation metadata, such as a photo's EXIF rotation, is applied, so a plan is shown the way
  // it was taken.
  reader.setAutoTransform(true);
  // The format is read before and again after decoding, because the reader may only know it once
  // `read` has run; on failure the returned image is null.
  if (format) *format = reader.format();
  QImage image = reader.read();
  if (format && format->isEmpty()) *format = reader.format();
  return image;
}

}  // namespace

// Applies to every page, since the chooser is a single static.
void FloorPlanPage::setFileChooser(FileChooser c) {
  chooser() = std::move(c);
}

FloorPlanPage::FloorPlanPage(VaastuStore* store, QWidget* window)
    : FullPage(tq("Floor plan"), window), _store(store) {
  setObjectName(QStringLiteral("floorPlan"));
  // Created first because the toolbar actions and the empty overlay below refer to it.
  _canvas = new FloorPlanCanvas;
  // Always in reach, also while the side cards are scrolled away (and before any plan).
  addAction("image", tq("Open plan…"), QStringLiteral("floorPlan.openBar"),
            [this] { _chooseAndOpen(); });
  addAction("zoom_out", tq("Zoom out"), QStringLiteral("floorPlan.zoomOut"),
            [this] { _canvas->zoomBy(0.8); });
  addAction("zoom_in", tq("Zoom in"), QStringLiteral("floorPlan.zoomIn"),
            [this] { _canvas->zoomBy(1.25); });
  addAction("fit_screen", tq("Fit to view"), QStringLiteral("floorPlan.fit"),
            [this] { _canvas->fitToView(); });
  // Active only while focus is inside the page, so the same key sequence elsewhere in the window
  // is left alone.
  auto* openKey = new QShortcut(QKeySequence::Open, this);
  openKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(openKey, &QShortcut::activated, this, [this] { _chooseAndOpen(); });
  setAcceptDrops(true);

  // Before any plan: what to do, with the button to do it, over the empty canvas.
  _empty = new QWidget(_canvas);
  _empty->setObjectName(QStringLiteral("floorPlan.empty"));
  auto* emptyCol = new QVBoxLayout(_empty);
  emptyCol->setContentsMargins(24, 24, 24, 24);
  emptyCol->setSpacing(12);
  emptyCol->addStretch(1);
  const QString emptyText = tq("Open a floor plan image to begin.");
  auto* emptyLabel = hudLabel(emptyText, TextStyle::BodyLarge, "secondary");
  emptyLabel->setObjectName(QStringLiteral("floorPlan.emptyText"));
  emptyLabel->setWordWrap(true);
  emptyLabel->setAlignment(Qt::AlignCenter);
  emptyCol->addWidget(emptyLabel);
  _emptyOpen = iconTextButton("image", tq("Open plan…"), "floorPlan.emptyOpen", "filled");
  connect(_emptyOpen, &QPushButton::clicked, this, [this] { _chooseAndOpen(); });
  emptyCol->addWidget(_emptyOpen, 0, Qt::AlignHCenter);
  auto* dropLabel = hudLabel(tq("Or drop an image file here."), TextStyle::BodySmall, "secondary");
  dropLabel->setObjectName(QStringLiteral("floorPlan.dropText"));
  dropLabel->setWordWrap(true);
  dropLabel->setAlignment(Qt::AlignCenter);
  emptyCol->addWidget(dropLabel);
  emptyCol->addStretch(1);
  _canvas->installEventFilter(this);

  const HudTheme& th = currentHudTheme();

  // Plan card: the image, north and the outline.
  auto* planBody = new QWidget;
  auto* planCol = new QVBoxLayout(planBody);
  planCol->setContentsMargins(0, 0, 0, 0);
  planCol->setSpacing(10);
  _open = iconTextButton("image", tq("Open plan…"), "floorPlan.open", "filled");
  _export = iconTextButton("save_alt", tq("Export image…"), "floorPlan.export", "outlined");
  connect(_open, &QPushButton::clicked, this, [this] { _chooseAndOpen(); });
  connect(_export, &QPushButton::clicked, this, [this] { _chooseAndExport(); });
  planCol->addWidget(flowRow({_open, _export}));

  auto* bearingLabel =
      hudLabel(tq("Top of the plan faces (degrees)"), TextStyle::LabelSmall, "secondary");
  bearingLabel->setWordWrap(true);
  planCol->addWidget(bearingLabel);
  _bearing = new QDoubleSpinBox;
  _bearing->setObjectName(QStringLiteral("floorPlan.bearing"));
  _bearing->setAccessibleName(tq("Top of the plan faces (degrees)"));
  // With wrapping, stepping up from 359.9 goes back to 0.
  _bearing->setRange(0, 359.9);
  _bearing->setDecimals(1);
  _bearing->setWrapping(true);
  _bearing->setSuffix(QStringLiteral("°"));
  // `valueChanged` then fires only when an entry is committed, so typing "270" produces one stored
  // edit instead of three.
  _bearing->setKeyboardTracking(false);
  _bearing->setMaximumWidth(160);
  bearingLabel->setBuddy(_bearing);
  // `_refreshSide` sets the value from the state with `_settingBearing` raised, so a value shown
  // by the page is not written back as a new edit.
  connect(_bearing, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (_settingBearing) return;
    FloorPlanState s = _canvas->planState();
    s.bearing = normalizeBearing(value);
    _canvas->setPlanState(s);
    // A single-step edit, so it is saved at once.
    _onCanvasEdited(true);
  });
  _addCorner = iconTextButton("add_location_alt", tq("Add corner"), "floorPlan.addCorner", "tonal");
  connect(_addCorner, &QPushButton::clicked, this, [this] { _canvas->addCorner(); });
  planCol->addWidget(flowRow({_bearing, _addCorner}));
  planCol->addWidget(hudDivider());

  _zonesSwitch = new HudSwitch(tq("Zone sectors"));
  _zonesSwitch->setObjectName(QStringLiteral("floorPlan.zones"));
  _mandalaSwitch = new HudSwitch(tq("Mandala"));
  _mandalaSwitch->setObjectName(QStringLiteral("floorPlan.mandala"));
  planCol->addWidget(switchRow(tq("Zone sectors"), _zonesSwitch));
  // A segment only writes the zone count to the store; the store's change signal reaches
  // `_onVaastuChanged`, which recounts the markers, and `_refreshSide` re-checks the segment that
  // matches, so clicking the checked one does not uncheck it.
  auto makeSegment = [&](int zones, std::string_view text) {
    auto* b = new CheckButton(tq(text));
    b->setObjectName(QStringLiteral("floorPlan.zoneCount.%1").arg(zones));
    b->setAccessibleName(tq(text));
    b->setProperty("segment", true);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this, zones] {
      if (_store && _store->compassZones() != zones) _store->setCompassZones(zones);
      _refreshSide();
    });
    return b;
  };
  _zones8 = makeSegment(8, "8 directions");
  _zones16 = makeSegment(16, "16 zones");
  planCol->addWidget(flowRow({_zones8, _zones16}));
  planCol->addWidget(switchRow(tq("Mandala"), _mandalaSwitch));
  // Both switches share one handler that reads both; when the state already holds their values the
  // edit is skipped, so nothing is saved twice.
  for (HudSwitch* sw : {_zonesSwitch, _mandalaSwitch}) {
    connect(sw, &QAbstractButton::toggled, this, [this] {
      FloorPlanState s = _canvas->planState();
      if (s.showZones == _zonesSwitch->isChecked() && s.showMandala == _mandalaSwitch->isChecked())
        return;
      s.showZones = _zonesSwitch->isChecked();
      s.showMandala = _mandalaSwitch->isChecked();
      _canvas->setPlanState(s);
      _onCanvasEdited(true);
    });
  }
  auto* planCard = new SectionCard(tq("Plan"), "map", planBody);
  planCard->setObjectName(QStringLiteral("floorPlan.planCard"));

  // Rooms card: pick a room, then click on the plan.
  auto* roomsBody = new QWidget;
  auto* roomsCol = new QVBoxLayout(roomsBody);
  roomsCol->setContentsMargins(0, 0, 0, 0);
  roomsCol->setSpacing(4);
  auto* hint = hudLabel(tq("Pick a room, then click on the plan to place it."),
                        TextStyle::BodySmall, "secondary");
  hint->setWordWrap(true);
  roomsCol->addWidget(hint);
  // One checkable row per room of the analyzer's list, keyed by the room's name for later lookup.
  for (std::string_view room : AnalyzerScreen::rooms) {
    const std::string key(room);
    auto* b = new RoomButton;
    b->setObjectName(QStringLiteral("floorPlan.room.") + qs(room));
    b->setCheckable(true);
    // A pill per room: the picked one is tinted, as the zone-count segments are.
    b->setProperty("segment", true);
    b->setProperty("textAlign", QStringLiteral("left"));
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, [this, key] { _pickRoom(key); });
    roomsCol->addWidget(b);
    _roomButtons.insert(qs(room), b);
  }
  _remove = iconTextButton("delete_outline", tq("Remove from plan"), "floorPlan.remove", "text");
  // The canvas decides what goes: the selected marker, or the selected corner while more than
  // three remain.
  connect(_remove, &QPushButton::clicked, this, [this] { _canvas->removeSelected(); });
  roomsCol->addWidget(_remove, 0, Qt::AlignLeft);
  auto* roomsCard = new SectionCard(tq("Rooms"), "meeting_room", roomsBody);
  roomsCard->setObjectName(QStringLiteral("floorPlan.roomsCard"));

  // Score: a small ring that follows every move, and the Brahmasthan warnings.
  _scoreArea = new QWidget;
  _scoreArea->setObjectName(QStringLiteral("floorPlan.score"));
  _scoreLayout = new QVBoxLayout(_scoreArea);
  _scoreLayout->setContentsMargins(0, 0, 0, 0);
  _scoreLayout->setSpacing(6);
  auto* scoreCard = new SectionCard(tq("Vastu score"), "speed", _scoreArea);
  scoreCard->setObjectName(QStringLiteral("floorPlan.scoreCard"));

  // The cards stack in this order: score, rooms, plan, then the zone areas.
  _side = new TabBody;
  _side->setObjectName(QStringLiteral("floorPlan.side"));
  _side->addWidget(scoreCard);
  _side->addWidget(roomsCard);
  _side->addWidget(planCard);
  _zoneAreas = new ZoneAreasCard(_store);
  _side->addWidget(_zoneAreas);

  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("floorPlan.body"));
  _split = new QBoxLayout(QBoxLayout::LeftToRight, body);
  _split->setContentsMargins(8, 8, 8, 8);
  _split->setSpacing(8);
  _split->addWidget(_canvas, 3);
  _split->addWidget(_side, 0);
  setBody(body);
  Q_UNUSED(th);

  // Every canvas edit, during a drag or at its end, goes through `_onCanvasEdited`.
  connect(_canvas, &FloorPlanCanvas::edited, this, &FloorPlanPage::_onCanvasEdited);
  // Selecting a marker on the plan makes its room the picked one, so its row in the list shows
  // checked.
  connect(_canvas, &FloorPlanCanvas::selectionChanged, this, [this] {
    const std::string room = _canvas->selectedRoom();
    if (!room.empty()) _canvas->setPickRoom(room);
    _refreshSide();
  });
  // The store may be null; each later use checks it before reading or writing.
  if (_store) {
    _seenZones = _store->compassZones();
    _canvas->setZones(_seenZones);
    connect(_store, &VaastuStore::changed, this, &FloorPlanPage::_onVaastuChanged);
  }

  // Only the first change signal restores the saved plan; `_restored` stays set, and it also
  // allows marker pruning in `_onVaastuChanged`.
  _plan = new FloorPlanStore(this);
  connect(_plan, &FloorPlanStore::changed, this, [this] {
    if (_restored) return;
    _restored = true;
    _loadStoredPlan();
  });
  // Connected before `init`, so a change signal sent while initialising is not missed.
  _plan->init();
  _refreshSide();
  _refreshScore();
}

bool FloorPlanPage::loaded() const {
  return _restored;
}

CheckButton* FloorPlanPage::roomButton(std::string_view room) const {
  return _roomButtons.value(qs(room));
}

QWidget* FloorPlanPage::sidePanel() const {
  return _side;
}

// Accepts exactly one local file whose suffix, lowercased, is a format the image reader knows,
// e.g. "Plan.JPG" passes as "jpg"; the content itself is only checked when `openImageFile` decodes
// it.
QString FloorPlanPage::droppedImageFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().constFirst();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
  if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix)) return {};
  return path;
}

// Accepting on enter and again on each move keeps the drop cursor and lets the drop be delivered.
void FloorPlanPage::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedImageFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FloorPlanPage::dragMoveEvent(QDragMoveEvent* event) {
  if (!droppedImageFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FloorPlanPage::dropEvent(QDropEvent* event) {
  const QString path = droppedImageFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drag has ended, so a message about the file is not lost with the drag.
  QTimer::singleShot(0, this, [this, path] { openImageFile(path); });
}

// Keeps the empty-state overlay covering the whole canvas as it resizes.
bool FloorPlanPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _canvas && event->type() == QEvent::Resize) _empty->setGeometry(_canvas->rect());
  return FullPage::eventFilter(watched, event);
}

// Finds the warning labels by the object name `_refreshScore` gives them.
QList<QLabel*> FloorPlanPage::centreWarnings() const {
  QList<QLabel*> out;
  for (QLabel* l : _scoreArea->findChildren<QLabel*>())
    if (l->objectName() == QLatin1String("floorPlan.centreWarning")) out << l;
  return out;
}

// An image that is missing, too large or undecodable only shows a message; the saved outline and
// markers are still loaded onto the canvas.
void FloorPlanPage::_loadStoredPlan() {
  FloorPlanState state = _plan->state();
  if (!state.image.empty()) {
    bool ok = false;
    const QByteArray bytes =
        platform::readFileCapped(FloorPlanStore::imagePath(state.image), maxImageBytes, &ok);
    QImage image = ok ? decodeImage(bytes) : QImage();
    if (image.isNull()) {
      showFloatingMessage(this, tq("The saved plan image is missing. Open it again."));
    } else {
      _canvas->setImage(std::move(image));
    }
  }
  // Seeding the marked rooms lets `_writeCodes` clear the code of a room whose marker is later
  // removed.
  for (const auto& m : state.markers) _markedRooms.insert(m.first);
  _canvas->setPlanState(std::move(state));
  // Markers that the drop-downs have since moved elsewhere (or cleared) give way to them;
  // the rest are written in the current count of zones.
  _onVaastuChanged();
  _writeCodes();
  _refreshSide();
  _refreshScore();
}

bool FloorPlanPage::openImageFile(const QString& path) {
  bool ok = false;
  const QByteArray bytes = platform::readFileCapped(path, maxImageBytes, &ok);
  QByteArray format;
  QImage image = ok ? decodeImage(bytes, &format) : QImage();
  if (image.isNull()) {
    showFloatingMessage(this, tq("This file is not an image the app can open."));
    return false;
  }
  // Named by content, so opening the same plan twice keeps one copy.
  const QString name = FloorPlanStore::imageNameFor(bytes, format);
  const QString target = FloorPlanStore::imagePath(name.toStdString());
  if (!QFileInfo::exists(target) && !platform::writeFileAtomic(target, bytes)) {
    showFloatingMessage(this, tq("The plan could not be copied into the app's folder."));
    return false;
  }
  // The previous plan's copy goes once the new one is in place, unless another site's plan is
  // the same picture.
  const std::string previous = _canvas->planState().image;
  // Released only after the new copy is in place, so a failed copy leaves the current plan intact.
  if (!previous.empty() && previous != name.toStdString()) FloorPlanStore::releaseImage(previous);
  // A fresh state keeps only the display switches: no markers, a default bearing and an outline on
  // the image's corners, e.g. 800×600 gives (0,0), (800,0), (800,600), (0,600).
  FloorPlanState s;
  s.image = name.toStdString();
  s.showZones = _canvas->planState().showZones;
  s.showMandala = _canvas->planState().showMandala;
  const double w = image.width();
  const double h = image.height();
  s.outline = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  _canvas->setImage(std::move(image));
  _canvas->select(FloorPlanCanvas::Item::None, -1);
  _canvas->setPlanState(std::move(s));
  // The rooms placed on the previous plan stay placed; only their markers go.
  _markedRooms.clear();
  _onCanvasEdited(true);
  return true;
}

// The PNG is encoded in memory first, so a failed encode or a null render leaves no partial file
// at the path.
bool FloorPlanPage::exportImage(const QString& path) {
  const QImage image = _canvas->renderExport();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG") || !platform::writeFileAtomic(path, bytes)) {
    showFloatingMessage(this, tq("The image could not be saved."));
    return false;
  }
  showFloatingMessage(this, tq("Image saved") + QStringLiteral(": ") + platform::nativePath(path));
  return true;
}

void FloorPlanPage::_chooseAndOpen() {
  const QString path = askFile(this, false);
  if (!path.isEmpty()) openImageFile(path);
}

// Without an image nothing is exported; a path lacking the suffix gains it, e.g. "plan" becomes
// "plan.png", while "plan.PNG" is kept.
void FloorPlanPage::_chooseAndExport() {
  if (!_canvas->hasImage()) return;
  QString path = askFile(this, true);
  if (path.isEmpty()) return;
  if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
  exportImage(path);
}

// If several markers carry the room, the last one is selected; with none the selection is cleared,
// so the next click on the plan places the room.
void FloorPlanPage::_pickRoom(const std::string& room) {
  _canvas->setPickRoom(room);
  const auto& markers = _canvas->planState().markers;
  int index = -1;
  for (int i = 0; i < int(markers.size()); ++i)
    if (markers[std::size_t(i)].first == room) index = i;
  if (index >= 0) {
    _canvas->select(FloorPlanCanvas::Item::Marker, index);
  } else {
    _canvas->select(FloorPlanCanvas::Item::None, -1);
  }
  _refreshSide();
}

// Codes are written on every step, so the score follows a drag live, while the plan is saved only
// when the gesture finishes.
void FloorPlanPage::_onCanvasEdited(bool finished) {
  _writeCodes();
  if (finished && _plan) _plan->setState(_canvas->planState());
  _refreshSide();
  _refreshScore();
}

// `_writing` lets `_onVaastuChanged` ignore the change signals these writes cause, which would
// otherwise prune markers mid-update.
void FloorPlanPage::_writeCodes() {
  if (!_store) return;
  const FloorPlanState& s = _canvas->planState();
  _writing = true;
  // A marker taken off the plan takes its placement with it.
  for (const std::string& room : _markedRooms)
    if (!s.marker(room)) _store->setAnalyzer(room, std::string());
  _markedRooms.clear();
  for (const auto& m : s.markers) _markedRooms.insert(m.first);
  // With fewer than three corners there is no centroid, so no sector codes are written; removed
  // markers have already been cleared above.
  if (s.outline.size() < 3) {
    _writing = false;
    return;
  }
  const PlanPoint centre = polygonCentroid(s.outline);
  for (const auto& [room, point] : s.markers) {
    // Each sector is measured from the outline's centroid and the bearing, in the canvas's zone
    // count; an empty code is skipped and an equal one is not rewritten, so unchanged markers send
    // no store signal.
    const std::string code(sectorOf(point, centre, s.bearing, _canvas->zones()));
    if (!code.empty() && VaastuStore::lookup(_store->analyzer(), room) != code)
      _store->setAnalyzer(room, code);
  }
  _writing = false;
}

// Ignored while this page writes codes, and without a store.
void FloorPlanPage::_onVaastuChanged() {
  if (_writing || !_store) return;
  // A new zone count keeps the markers where they are and rewrites their codes in the new count.
  if (_store->compassZones() != _seenZones) {
    // The same markers, counted in the other number of zones.
    _seenZones = _store->compassZones();
    _canvas->setZones(_seenZones);
    _writeCodes();
  } else if (_restored) {
    FloorPlanState s = _canvas->planState();
    const PlanPoint centre = polygonCentroid(s.outline);
    const auto before = s.markers.size();
    // A marker stays if its room's code matches its sector in either count; otherwise the analyzer
    // has moved or cleared that room, and its marker gives way.
    std::erase_if(s.markers, [&](const auto& m) {
      // Without a usable outline no sector can be checked, so every marker is kept.
      if (s.outline.size() < 3) return false;
      // Either count of zones will do: the count may have changed while the page was closed.
      const std::string code = VaastuStore::lookup(_store->analyzer(), m.first);
      return code != sectorOf(m.second, centre, s.bearing, 8) &&
             code != sectorOf(m.second, centre, s.bearing, 16);
    });
    // Only a real removal is pushed back to the canvas and saved.
    if (s.markers.size() != before) {
      _markedRooms.clear();
      for (const auto& m : s.markers) _markedRooms.insert(m.first);
      _canvas->setPlanState(s);
      _plan->setState(s);
    }
  }
  _refreshSide();
  _refreshScore();
}

void FloorPlanPage::_refreshSide() {
  const FloorPlanState& s = _canvas->planState();
  const bool hasImage = _canvas->hasImage();
  _empty->setVisible(!hasImage);
  _export->setEnabled(hasImage);
  _addCorner->setEnabled(hasImage && s.outline.size() >= 2);
  _bearing->setEnabled(hasImage);
  // Raised so the value set here is not taken by the spin box's handler as a user edit.
  _settingBearing = true;
  _bearing->setValue(s.bearing);
  _settingBearing = false;
  {
    // Blocked so that showing the state does not run the switches' toggled handler.
    const QSignalBlocker a(_zonesSwitch);
    const QSignalBlocker b(_mandalaSwitch);
    _zonesSwitch->setChecked(s.showZones);
    _mandalaSwitch->setChecked(s.showMandala);
  }
  const int zones = _canvas->zones();
  _zones8->setChecked(zones == 8);
  _zones16->setChecked(zones == 16);
  // Without an image the zone-area card gets an empty outline.
  if (hasImage)
    _zoneAreas->setPlan(s.outline, polygonCentroid(s.outline), s.bearing, zones);
  else
    _zoneAreas->setPlan({}, {}, 0, zones);
  const std::string selected = _canvas->selectedRoom();
  // Removal is offered for a selected marker, or for a selected corner while more than three
  // corners remain.
  _remove->setEnabled(
      !selected.empty() ||
      (_canvas->selectedItem() == FloorPlanCanvas::Item::Handle && s.outline.size() > 3));
  int rowHeight = 0;
  for (std::string_view room : AnalyzerScreen::rooms) {
    auto* b = static_cast<RoomButton*>(_roomButtons.value(qs(room)));
    const RoomRule* rule = findRoom(room);
    const std::string code = _store ? VaastuStore::lookup(_store->analyzer(), room) : std::string();
    const bool onPlan = s.marker(room) != nullptr;
    // The code shows only for a room marked on this plan; a room given a direction on the analyzer
    // alone still reads "not placed".
    b->setParts(rule ? qs(rule->icon) : QString(), tq(room),
                onPlan && !code.empty() ? qs(code) : tq("not placed"));
    b->setEnabled(hasImage);
    b->setChecked(_canvas->pickRoom() == room);
    // The tallest row sets the common height applied below.
    rowHeight = std::max(rowHeight, b->sizeHint().height());
  }
  // One height for every row: the icons' fonts would otherwise make some rows taller.
  for (CheckButton* b : std::as_const(_roomButtons))
    if (b->minimumHeight() != rowHeight || b->maximumHeight() != rowHeight)
      b->setFixedHeight(rowHeight);
}

// Rows in the score card are created once and then kept: the hint first, then the score row, then
// one warning per central marker.
void FloorPlanPage::_refreshScore() {
  const OrderedTextMap placements = _store ? _store->analyzer() : OrderedTextMap{};
  if (placements.empty() && !_scoreHint) {
    _scoreHint = hudLabel(tq("Set at least one room to see your Vastu score."),
                          TextStyle::BodySmall, "secondary");
    _scoreHint->setWordWrap(true);
    _scoreLayout->insertWidget(0, _scoreHint);
  }
  if (_scoreHint) _scoreHint->setVisible(placements.empty());
  if (!placements.empty()) {
    const HomeResult result = analyze(placements);
    if (!_scoreRow) {
      _scoreRow = new QWidget;
      auto* row = new QHBoxLayout(_scoreRow);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(12);
      _scoreRing = new ScoreRing(result.score, 64);
      _scoreRing->setObjectName(QStringLiteral("floorPlan.scoreRing"));
      row->addWidget(_scoreRing, 0, Qt::AlignVCenter);
      auto* texts = new QVBoxLayout;
      _bandChip = new QualityChip(qs(result.band));
      texts->addWidget(_bandChip, 0, Qt::AlignLeft);
      _roomCount = hudLabel(QString(), TextStyle::BodySmall, "secondary");
      _roomCount->setWordWrap(true);
      texts->addWidget(_roomCount);
      row->addLayout(texts, 1);
      _scoreLayout->insertWidget(_scoreHint ? 1 : 0, _scoreRow);
    }
    _scoreRing->setScore(result.score);
    _bandChip->setLabel(qs(result.band));
    // The score counts every room that has a direction (here or on the Analyzer), placed on
    // this plan or not: say both.
    const QString count = tq("Rooms assessed") + QStringLiteral(": ") + QString::number(result.n) +
                          QStringLiteral("  ·  ") + tq("On the plan") + QStringLiteral(": ") +
                          QString::number(_canvas->planState().markers.size());
    if (_roomCount->text() != count) {
      _roomCount->setFont(textFont(TextStyle::BodySmall, count));
      _roomCount->setText(count);
    }
  }
  if (_scoreRow) _scoreRow->setVisible(!placements.empty());

  // A warning for each marker in the central ninth, kept while its room stays there.
  const FloorPlanState& s = _canvas->planState();
  QStringList central;
  for (const auto& [room, point] : s.markers)
    if (inCentralNinth(point, s.outline)) central << qs(room);
  // Warnings whose room has left the central ninth are removed; the others keep their widgets.
  for (auto it = _centreWarnings.begin(); it != _centreWarnings.end();) {
    if (central.contains(it.key())) {
      ++it;
      continue;
    }
    _scoreLayout->removeWidget(it.value());
    discardWidget(it.value());
    it = _centreWarnings.erase(it);
  }
  // Warnings start after whichever of the hint and the score row exist.
  int index = (_scoreHint ? 1 : 0) + (_scoreRow ? 1 : 0);
  for (const QString& room : central) {
    QWidget* line = _centreWarnings.value(room);
    if (!line) {
      line = markLine("warning", currentHudTheme().bad, tq(room.toStdString()),
                      tq("Keep the Brahmasthan open"));
      line->setObjectName(QStringLiteral("floorPlan.centreWarningRow"));
      for (QLabel* l : line->findChildren<QLabel*>())
        if (!l->text().isEmpty() && l->text().contains(tq("Keep the Brahmasthan open")))
          l->setObjectName(QStringLiteral("floorPlan.centreWarning"));
      _centreWarnings.insert(room, line);
      _scoreLayout->insertWidget(index, line);
    } else if (_scoreLayout->indexOf(line) != index) {
      _scoreLayout->removeWidget(line);
      _scoreLayout->insertWidget(index, line);
    }
    ++index;
  }
}

void FloorPlanPage::resizeEvent(QResizeEvent* event) {
  FullPage::resizeEvent(event);
  // Below 900 px the canvas and the side panel stack; wider, the side panel takes a third of the
  // width, held between 320 and 400, e.g. 960 gives 320 and 1500 gives 400.
  const bool narrow = width() < 900;
  _split->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  if (narrow) {
    _side->setMinimumWidth(0);
    _side->setMaximumWidth(QWIDGETSIZE_MAX);
    // Stacked, the canvas keeps at least half the page's height, and never less than 280 px.
    _canvas->setMinimumHeight(std::max(280, height() / 2));
    _split->setStretch(0, 3);
    _split->setStretch(1, 2);
  } else {
    _side->setFixedWidth(std::min(400, std::max(320, width() / 3)));
    _canvas->setMinimumHeight(240);
    _split->setStretch(0, 1);
    _split->setStretch(1, 0);
  }
}

}  // namespace vaastu
