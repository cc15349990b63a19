#pragma once
// An editable number: a text entity holding one whole number of at most `maxDigits` digits.
// A click on the field enters edit mode (a translucent box shows behind the digits); typed
// digits and Backspace edit it; Return or a click elsewhere leaves. After every accepted edit
// the field keeps the old value, re-reads its text as an integer (leading zeros vanish, an
// emptied text reads 0), shows that number and calls `onChange`. The on-screen keypad's codes
// reach it through `softKeyboardInput` in either mode.
//
// Made with `vesk::Entity::create<ui::NumField>(options)`: the text's options plus `bounds`
// (its size, times the resolution ratio, is the click area), `highlight_bounds` (the box, in
// the space of the field's parent) and `bg_color` (the box's colour), all three required.
// `init` builds the box and connects mouse-up, key-up and text input. The click area sits at
// the field's world position as it is at each click, so it follows the field when it moves.
#include "engine/visuals/Text.h"
#include "game/ui/ControlCallback.h"
#include "renderer/geometry/QuadGeometry.h"

namespace ui {

class NumField : public vesk::Text {
 public:
  using Callback = ControlCallback<NumField>;

  // Keypad codes besides the digits 0 to 9.
  static constexpr int KEY_LEAVE = 11;
  static constexpr int KEY_DELETE = 12;

  int32_t maxDigits = 6;
  double value = 0;
  Callback onChange;
  double oldValue = 0;
  bool m_hasFocus = false;
  bool m_isActive = false;
  rt::RecordPtr m_options;
  calvane::geometry::QuadGeometryPtr m_background;
  calvane::RectanglePtr m_worldBounds;

  void construct(const rt::RecordPtr& options) override;
  void init() override;
  void ondestroy() override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) override;
  void ontextinput(const std::shared_ptr<vesk::TextEvent>& event) override;

  // Shows the number and keeps it; neither `oldValue` nor `onChange` is touched.
  virtual double set_value(double v);
  virtual void softKeyboardInput(int n);
  virtual void setActive();
  virtual void setInactive();
  virtual void showBackground();
  virtual void hideBackground();
  // Edges included.
  virtual bool isInside(const calvane::Vector& p);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  // Keeps the old value, applies `edit` to the text, shows the text's number and tells the
  // owner.
  void commit(const std::function<std::string(const std::string&)>& edit);
  void removeLast();
  void append(const std::string& digits);
  // The click area at the field's current world position.
  void placeClickArea();
};

}  // namespace ui
