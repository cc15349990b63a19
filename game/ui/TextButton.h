#pragma once
// A control that shows a piece of text and reports the pointer entering, leaving, pressing and
// releasing over the area of that text. The label is a text entity of its own, made from the
// button's options and hung from the button's transform at its origin; it is not a child
// entity and outlives the button until it is destroyed itself. The owner changes the label's
// string or colour through `text`.
//
// The hit rectangle is measured with the label's font, not taken from the drawn glyphs: its
// corner is the label's world position, its size the font's width of the whole string (as one
// line) and height of its lines, times the resolution ratio. It is measured when the button is
// made and afterwards only when the owner calls `updateBounds`: `updateBoundsFirst` scales the
// position by the ratio itself (a button not under a ratio-scaled parent), `updateBounds` takes
// it as it is (a button under such a parent).
//
// Made with `vesk::Entity::create<ui::TextButton>(options)`: the entity's and the text's options
// in one record (name, pos, text, font, point_size, color, depth ...).
#include "engine/visuals/Text.h"
#include "game/ui/UIControl.h"
#include "renderer/geometry/Geometry.h"

namespace ui {

class TextButton : public UIControl {
 public:
  vesk::TextPtr text;
  // Reachable by name; nothing sets or reads it.
  calvane::geometry::GeometryPtr m_rectangle;

  void construct(const rt::RecordPtr& options) override;

  virtual void updateBoundsFirst();
  virtual void updateBounds();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void measure(bool scalePosition);
};

}  // namespace ui
