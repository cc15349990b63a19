#pragma once
// The game's value slider: a bar filled from the left up to a knob the player drags. The value
// is a fraction from 0 to 1 (capped at `percentageLimit`) of a maximum width in pixels, kept in
// hundredths. Every drag move lays the new value out first and then calls `onChange`, so the
// callback reads the value the player just set.
//
// A drag starts with a press on the knob (a sprite button, found by the mouse dispatcher);
// moves and the release reach the slider through its engine mouse hooks wherever the pointer
// is, until any button is released. The base control's callbacks never fire for a slider.
//
// Made with `vesk::Entity::create<ui::HorizontalSlider>(options)`: `skin` (with its fill-bar
// texture) is required; `maxWidth` is the width reserved for the whole slider, lowered in the
// caller's record by the knob's width plus 2; `depth` (0) is written back. The pieces (three bar
// sprites and the knob) are entities of the default scene hung from the slider's transform;
// destroying the slider destroys them, and the knob leaves the dispatcher.
#include "engine/visuals/Sprite.h"
#include "game/ui/HorizontalSliderSkin.h"
#include "game/ui/SpriteButton.h"
#include "game/ui/UIControl.h"

namespace ui {

class HorizontalSlider : public UIControl {
 public:
  using ChangeCallback = ControlCallback<HorizontalSlider>;

  ChangeCallback m_onChange;
  vesk::SpritePtr m_barStart;
  vesk::SpritePtr m_barMid;
  vesk::SpritePtr m_barEnd;
  std::shared_ptr<SpriteButton> m_knob;
  bool m_draggingKnob = false;
  double m_dragDiff = 0;
  rt::RecordPtr m_options;
  double percentageLimit = 1.0;
  int32_t m_currentWidth = 0;
  double m_fillPercentage = 0;

  // The middle piece reaches this far under the end cap, so no gap shows between them.
  static constexpr int MID_OVERLAP = 7;

  // Raises "HorizontalSlider:: Skin is null" or "HorizontalSlider:: Texture is null" after the
  // base is built, before the record changes.
  void construct(const rt::RecordPtr& options) override;
  void init() override;
  void ondestroy() override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;

  virtual ChangeCallback get_onChange() const { return m_onChange; }
  virtual ChangeCallback set_onChange(ChangeCallback value) {
    return m_onChange = std::move(value);
  }
  virtual int32_t get_maxWidth() const;
  // Stored only: nothing moves until the next fill.
  virtual int32_t set_maxWidth(int32_t value);
  virtual int32_t get_currentWidth() const { return m_currentWidth; }
  virtual double get_fillPercentage() const { return m_fillPercentage; }
  // Lays out the clamped, capped and rounded value and then keeps the value as given, so a
  // creator may step it by less than a hundredth.
  virtual double set_fillPercentage(double value);
  virtual double get_depth() const;
  // The start cap and the middle at `value`, the end cap at `value` + 2; the knob stays.
  virtual double set_depth(double value);
  virtual bool get_visible() const;
  // The three bar pieces; the knob keeps its visibility.
  virtual bool set_visible(bool value);
  // Clamps to 0..1, caps at `percentageLimit`, rounds half up to hundredths, keeps it, moves
  // the knob and lays the bar out. Does not call `onChange`.
  virtual void setFill(double percentage);
  virtual void stretchFill(int32_t width);
  virtual void show();
  virtual void hide();
  // The knob's press: the drag starts.
  virtual void onKnobDown(const std::shared_ptr<SpriteButton>& knob);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  // A pointer x in the slider's own unscaled pixels.
  double localX(double pointerX);
};

}  // namespace ui
