#pragma once
// The drawing surface of the floor-plan page: the plan image with its outline, centre,
// Brahmasthan, zone sectors, mandala, north needle and room markers. It edits a working copy
// of the plan state and reports every edit; the page stores it and writes the room codes.
//
// The image is scaled once per zoom level into a cached pixmap, so a redraw only blits it and
// paints the overlays.
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <string>

#include "engine/vaastu_floor_plan.h"

namespace vaastu {

class FloorPlanCanvas : public QWidget {
  Q_OBJECT
 public:
  enum class Item { None, Needle, Handle, Marker };

  explicit FloorPlanCanvas(QWidget* parent = nullptr);

  void setImage(QImage image);
  const QImage& image() const { return _image; }
  bool hasImage() const { return !_image.isNull(); }

  void setPlanState(FloorPlanState state);
  const FloorPlanState& planState() const { return _state; }
  void setZones(int zones);
  int zones() const { return _zones; }

  // The room a click on the plan places (empty: a click only selects).
  void setPickRoom(const std::string& room);
  const std::string& pickRoom() const { return _pickRoom; }

  // Selection: the needle, a corner handle (by index) or a marker (by index in the state).
  Item selectedItem() const { return _selItem; }
  int selectedIndex() const { return _selIndex; }
  void select(Item item, int index);
  // The room of the selected marker, or empty.
  std::string selectedRoom() const;
  // The edge "Add corner" splits: the one after the selected corner, else the first.
  int selectedEdge() const { return _selEdge; }
  // Inserts a corner in the middle of the selected edge and selects it.
  void addCorner();
  // Removes the selected marker, or the selected corner while more than three remain.
  void removeSelected();
  // Moves the selection by (dx, dy) screen pixels (the needle turns by dx degrees).
  void nudge(double dx, double dy);

  // View: image point ↔ widget point; zoom about a widget point; fit the image to the view.
  QPointF toWidget(PlanPoint p) const;
  PlanPoint toImage(QPointF p) const;
  double viewScale() const { return _scale; }
  void zoomBy(double factor, QPointF anchor);
  void zoomBy(double factor) { zoomBy(factor, QPointF(width() / 2.0, height() / 2.0)); }
  void fitToView();
  // Where the needle's dial sits in the widget.
  QPointF dialCentre() const;
  static constexpr double dialRadius = 38;

  // The plan with every overlay and marker at the image's own size (its longer side capped).
  QImage renderExport(int maxSide = 4096) const;

  // One redraw into `painter` at the widget's size (also what paintEvent does).
  void paintView(QPainter& painter);

  QSize sizeHint() const override { return QSize(760, 560); }
  QSize minimumSizeHint() const override { return QSize(240, 240); }

 signals:
  // The state changed; `finished` is true when a gesture ended (or for a single-step edit).
  void edited(bool finished);
  void selectionChanged();
  // A click on the plan with no room picked and nothing hit.
  void emptyClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Scene;                              // how image points map onto the painted surface
  enum class Part { All, Base, Top, Plan };  // Plan: the picture alone
  void _paintScene(QPainter& p, const Scene& s, Part part) const;
  void _ensureScaled();
  void _clampOffset();
  PlanPoint _clampToImage(PlanPoint p) const;
  void _setBearingFromDial(QPointF widgetPoint);
  void _updateAccessibleText();
  bool _cycle(bool forward);

  QImage _image;
  QPixmap _scaled;
  double _scaledFor = 0;
  double _scale = 1;
  QPointF _offset;
  bool _fit = true;

  FloorPlanState _state;
  int _zones = 8;
  std::string _pickRoom;

  Item _selItem = Item::None;
  int _selIndex = -1;
  int _selEdge = 0;

  enum class Drag { None, Item, Pan };
  Drag _drag = Drag::None;
  QPointF _dragLast;
  bool _dragMoved = false;
  bool _spaceHeld = false;

  QPixmap _layer;  // the plan and the overlays that only the view and the outline change
  std::string _layerKey;
  std::string _lastKey;  // the inputs of the last frame: a layer is kept once they hold still
  // Name and code plates drawn once and blitted afterwards, so a frame drawn during a drag
  // lays out no text.
  mutable QHash<QString, QPixmap> _plates;
  QPixmap _planLayer;  // the plan picture alone, for frames drawn while the outline changes
  std::string _planKey;
  // Frames drawn while something moves leave out the halos; once it holds still, a full
  // frame follows.
  QTimer _settle;
};

}  // namespace vaastu
