#pragma once
// A stretchable line or bar: a nine-slice cut from one atlas frame, hung from the separator's
// transform at its origin and sized once from the options. It keeps the base control's
// callbacks but never sets their rectangle, so it only draws.
//
// Made with `vesk::Entity::create<ui::Separator>(options)`: `frame` (an atlas frame record,
// see ControlSupport.h) and `texture` are required; `left`, `top`, `right`, `bottom` are the
// nine-slice's insets; `depth` (0) and `size` (a new (0, 0)) are written back into the
// caller's record, which the separator keeps. Destroying the separator destroys the bar.
#include "engine/visuals/NineSlice.h"
#include "game/ui/UIControl.h"

namespace ui {

class Separator : public UIControl {
 public:
  vesk::NineSlicePtr m_nineslice;
  rt::RecordPtr m_options;

  // Raises "Separator:: Options is null", "Separator:: Frame is null" or
  // "Separator:: Texture is null" (in that order of checking) after the base is built.
  void construct(const rt::RecordPtr& options) override;
  void ondestroy() override;

  // The record's size vector; setting it does not resize the drawn bar.
  virtual calvane::VectorPtr get_size() const;
  virtual calvane::VectorPtr set_size(const calvane::VectorPtr& value);
  virtual double get_depth() const;
  virtual double set_depth(double value);
  virtual bool get_visible() const;
  virtual bool set_visible(bool value);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace ui
