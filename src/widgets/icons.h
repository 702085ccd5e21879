#pragma once
// Material icons drawn from the icon font compiled into the resources. Names are the
// font's own ligature names ("explore", "temple_hindu", "more_vert", ...).
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <string_view>

class QLabel;
class QWidget;

class QPainter;

namespace vaastu {

// Registers the icon font from ":/assets/fonts/MaterialIcons-Regular.ttf". Safe to call more
// than once; false when the resource is missing or unreadable.
bool loadIconFont();
QString iconFontFamily();

// Code point of a named icon, 0 when the name is unknown.
char16_t iconCodepoint(std::string_view name);
// The icon as a one-character text in the icon font (empty for an unknown name).
QString iconText(std::string_view name);
QFont iconFont(int pixelSize);

// The icon at `size` logical pixels in `colour`, rendered for the primary screen's
// device-pixel ratio. An unknown name gives a transparent pixmap of the same size.
QPixmap iconPixmap(std::string_view name, int size, const QColor& colour);
// Draws the icon as iconPixmap would show it with its top-left corner at `topLeft`, straight
// into `p` (no picture made for it: for widgets that draw their icons at every paint).
void paintIcon(QPainter& p, std::string_view name, int size, const QColor& colour,
               const QPointF& topLeft);
QIcon icon(std::string_view name, int size, const QColor& colour);
// Separate colours for the normal and the selected/checked (On) state.
QIcon icon(std::string_view name, int size, const QColor& normal, const QColor& selected);

// A fixed-size label that shows the icon.
QLabel* iconLabel(std::string_view name, int size, const QColor& colour, QWidget* parent = nullptr);

}  // namespace vaastu
