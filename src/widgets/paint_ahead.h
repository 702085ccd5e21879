#pragma once
// Some widgets draw part of their first paint from a picture made on a pool thread (the
// backdrop's wash, the compass disc, card glows). Waiting for each in turn while the window
// paints adds up to several milliseconds. Once a window's layout has settled, and before it
// paints, those pictures can all be started at once; each paint then finds its picture drawn or
// under way.
class QWidget;

namespace vaastu {

class PaintsAhead {
 public:
  // Starts drawing, on a pool thread, the pictures the next paint at the current size will
  // need and does not have yet. Cheap when there is nothing to draw.
  virtual void paintAhead() = 0;

 protected:
  ~PaintsAhead() = default;
};

// Calls paintAhead() of every visible widget in `window` that has one.
void startPaintingAhead(QWidget* window);

}  // namespace vaastu
