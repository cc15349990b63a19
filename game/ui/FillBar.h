#pragma once
// The game's horizontal gauge: a fraction from 0 to 1 of a maximum width in whole pixels,
// drawn as a start cap, a middle piece stretched (or tiled) to fill the space, and an end cap.
// With `invert` the bar grows leftwards from its origin instead. Creators animate it by
// tweening "fillPercentage" by name.
//
// Made with `vesk::Entity::create<ui::FillBar>(options)`: `skin` (a FillBarSkin with its
// texture) is required; `maxWidth` (absent: 0), `depth` (0), `startOffset` (a new (0, 0): the
// start cap is drawn shifted by minus it) and `invert` (false) live in the caller's record,
// which the bar keeps as the storage of those values. The pieces are sprites of the default
// scene hung from the bar's transform (see BarSprites.h); destroying the bar destroys them.
#include <memory>

#include "engine/visuals/Sprite.h"
#include "game/ui/FillBarSkin.h"
#include "game/ui/UIControl.h"

namespace ui {

class FillBar : public UIControl {
 public:
  vesk::SpritePtr m_barStart;
  vesk::SpritePtr m_barMid;
  vesk::SpritePtr m_barEnd;
  rt::RecordPtr m_options;
  int32_t m_currentWidth = 0;
  double m_fillPercentage = 0;
  // (maxWidth, the start cap's height) as they were at construction.
  calvane::VectorPtr size;

  // Raises "FillBar:: Skin is null" or "FillBar:: Texture is null" after the base is built.
  void construct(const rt::RecordPtr& options) override;
  void init() override;
  // Keeps every piece on whole pixels relative to the bar.
  void update(double dt) override;
  void ondestroy() override;

  virtual int32_t get_maxWidth() const;
  // Stored only: the pieces and `size` stay until the next fill.
  virtual int32_t set_maxWidth(int32_t value);
  virtual int32_t get_currentWidth() const { return m_currentWidth; }
  virtual double get_fillPercentage() const { return m_fillPercentage; }
  // Lays out the clamped fraction and then keeps the value as given.
  virtual double set_fillPercentage(double value);
  virtual double get_depth() const;
  // The start cap and the middle at `value`, the end cap at `value` + 2.
  virtual double set_depth(double value);
  virtual bool get_visible() const;
  virtual bool set_visible(bool value);
  // Out of and into drawing and the default scene; the bar itself stays where it is.
  virtual void hide();
  virtual void show();
  // Clamps to 0..1, keeps it and lays the bar out at maxWidth times it, truncated.
  virtual void setFill(double percentage);
  virtual void stretchFill(int32_t width);
  virtual void invertStretchFill(int32_t width);
  // maxWidth times the fraction, truncated; not clamped.
  virtual int32_t getSizeAtPercentage(double percentage) const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  std::shared_ptr<FillBarSkin> skin() const;
};

}  // namespace ui
